/*
 * Holds the analytics settings and turns them into the address of a screen-view hit.
 * isAnalyticsHost() judges the host, which analyticsHitUrl() inserts as it is, while urlEncode()
 * prepares the values that may hold reserved characters.
 */
#include "GoogleAnalyticsUrl.h"

#include <algorithm>
#include <cstdio>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

} // namespace

AnalyticsConfig& analyticsConfig() {
    // Built from the build-time macros on the first call; later changes through the returned
    // reference are seen by every caller.
    static AnalyticsConfig config{GLIMMER_ANALYTICS_HOST, GLIMMER_ANALYTICS_TRACKING_ID, GLIMMER_ANALYTICS_APP_ID};
    return config;
}

std::string urlEncode(std::string_view text) {
    std::string out;
    // Unsigned, so bytes above 127 print as two digits: the UTF-8 bytes of "é" become %C3%A9.
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

bool isAnalyticsHost(std::string_view host) {
    std::string_view name = host;
    // A colon starts a port only if no ']' follows it. In "[::1]" the last colon is inside the
    // brackets, so there is no port; in "[::1]:80" the port is "80".
    if (const auto colon = host.rfind(':'); colon != std::string_view::npos && host.find(']', colon) == host.npos) {
        const std::string_view port = host.substr(colon + 1);
        if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), isDigit)) return false;
        name = host.substr(0, colon);
    }
    if (name.size() > 2 && name.front() == '[' && name.back() == ']') {
        name = name.substr(1, name.size() - 2); // an IPv6 address
        return std::all_of(name.begin(), name.end(), [](char c) { return isHexDigit(c) || c == ':' || c == '.'; });
    }
    return !name.empty() && name.size() <= 253 && std::all_of(name.begin(), name.end(), [](char c) {
        return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '.';
    });
}

std::string analyticsHitUrl(const AnalyticsConfig& config, int width, int height, std::string_view screenName) {
    const std::string resolution = std::to_string(width) + "x" + std::to_string(height);
    const std::string trackingId = urlEncode(config.trackingId);
    // The app name goes in as it stands: encoding it again would turn %20 into %2520.
    const std::string clientId = config.appName + trackingId;
    return "http://" + config.host + "/collect" + "?v=1&ul=en-us&t=appview&sr=" + resolution + "&an=" + config.appName +
           "&a=448166238&tid=" + trackingId + "&aid=" + urlEncode(config.applicationId) + "&cid=" + clientId +
           "&_u=.sB&av=" + config.appVersion + "&_v=ma1b3&cd=" + urlEncode(screenName) + "&qt=2500&z=185";
}
