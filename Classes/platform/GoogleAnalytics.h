#pragma once

#include <engine/layer.h>

namespace engine {
struct HttpRequest;
struct HttpResponse;
} // namespace engine

/// Reports a screen view with one HTTP GET when a screen is built. Invisible; a pending
/// request keeps it alive until its response has been logged.
class GoogleAnalytics : public engine::Layer {
public:
    static engine::RefPtr<GoogleAnalytics> create();

    /// Builds the hit for `screenName` and hands it to the HTTP client.
    void call_google_analytics(const char* screenName);
    /// Logs the outcome; nothing in the game depends on it.
    void onHttpRequestCompleted(engine::Node* node, const engine::HttpRequest& request,
                                const engine::HttpResponse* response);
};
