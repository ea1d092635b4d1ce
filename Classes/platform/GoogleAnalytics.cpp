/*
 * Sends a screen view to the configured collector and logs what comes back.
 * call_google_analytics() stops with a log line if the host is empty or malformed; otherwise it
 * builds the URL and hands the request to the HTTP client, whose callback leads to
 * onHttpRequestCompleted().
 */
#include "GoogleAnalytics.h"

#include "GoogleAnalyticsUrl.h"

#include <engine/director.h>
#include <engine/http.h>
#include <engine/log.h>
#include <engine/services.h>

#include <cstdio>

engine::RefPtr<GoogleAnalytics> GoogleAnalytics::create() {
    auto sender = engine::makeRef<GoogleAnalytics>();
    sender->setTouchEnabled(true);
    return sender;
}

void GoogleAnalytics::call_google_analytics(const char* screenName) {
    const AnalyticsConfig& config = analyticsConfig();
    if (config.host.empty()) {
        // A children's game sends nothing unless its publisher has configured a collector.
        engine::log("Analytics: no host set, screen view \"%s\" not sent", screenName);
        return;
    }
    // The host is pasted into the URL unencoded, so it has to pass this check first.
    if (!isAnalyticsHost(config.host)) {
        engine::log("Analytics: \"%s\" is not a host name, screen view \"%s\" not sent",
                    engine::printable(config.host).c_str(), screenName);
        return;
    }
    const engine::Size win = engine::Director::instance().getWinSize();
    engine::HttpRequest request;
    request.url = analyticsHitUrl(config, static_cast<int>(win.width), static_cast<int>(win.height), screenName);
    request.tag = "POST test1";
    // The callback captures a bare `this`; the counted reference held in the request keeps the
    // object alive for it.
    request.target = engine::RefPtr<engine::Ref>(this);
    request.callback = [this](const engine::HttpRequest& req, const engine::HttpResponse& response) {
        onHttpRequestCompleted(this, req, &response);
    };
    engine::http().send(std::move(request));
}

void GoogleAnalytics::onHttpRequestCompleted(engine::Node* /*node*/, const engine::HttpRequest& request,
                                             const engine::HttpResponse* response) {
    if (!response) return;
    if (!request.tag.empty()) engine::log("%s completed", request.tag.c_str());
    const int code = static_cast<int>(response->status);
    char statusText[64];
    // A long tag is cut to fit the 64 bytes, terminator included.
    std::snprintf(statusText, sizeof statusText, "HTTP Status Code: %d, tag = %s", code, request.tag.c_str());
    engine::log("response code: %d", code);
    engine::log("response code: %s", statusText);
    if (code == 200) engine::log("Success. Thank You");
    if (!response->succeeded) {
        engine::log("response failed");
        engine::log("error buffer: %s", response->error.c_str());
        return;
    }
    std::fputs("Http Test, dump data: ", stdout);
    // Written by length, since a body may hold zero bytes or percent signs that printf would
    // misread.
    std::fwrite(response->body.data(), 1, response->body.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
