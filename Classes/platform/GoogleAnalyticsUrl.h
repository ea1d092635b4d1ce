#pragma once

#include <string>
#include <string_view>

struct AnalyticsConfig {
    std::string host; // collection host, e.g. "stats.example.org"; empty: no hit is sent
    std::string trackingId;
    std::string applicationId;
    std::string appName = "glimmer%20fete"; // already URL-encoded
    std::string appVersion = "1.0.3";
};

/// The process-wide analytics settings (empty host by default: nothing leaves the machine).
AnalyticsConfig& analyticsConfig();

/// Percent-encodes everything but unreserved characters (a space becomes %20).
[[nodiscard]] std::string urlEncode(std::string_view text);

/// True for a host name or address with an optional port ("stats.example.org", "127.0.0.1:8080",
/// "[::1]:80"): nothing that could add a path, a query, a user or a line to the request.
[[nodiscard]] bool isAnalyticsHost(std::string_view host);

/// The screen-view hit: the collection URL with its fifteen parameters in their fixed order, each
/// value from outside the game (tracking id, application id, screen name) URL-encoded.
[[nodiscard]] std::string analyticsHitUrl(const AnalyticsConfig& config, int width, int height,
                                          std::string_view screenName);
