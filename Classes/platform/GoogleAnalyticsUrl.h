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

/// The screen-view hit: the collection URL with its fifteen parameters in their fixed order.
[[nodiscard]] std::string analyticsHitUrl(const AnalyticsConfig& config, int width, int height,
                                          std::string_view screenName);
