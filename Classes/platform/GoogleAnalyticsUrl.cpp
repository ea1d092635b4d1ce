#include "GoogleAnalyticsUrl.h"

#include <cstdio>

AnalyticsConfig& analyticsConfig() {
    static AnalyticsConfig config{GLIMMER_ANALYTICS_HOST, GLIMMER_ANALYTICS_TRACKING_ID, GLIMMER_ANALYTICS_APP_ID};
    return config;
}

std::string urlEncode(std::string_view text) {
    std::string out;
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

std::string analyticsHitUrl(const AnalyticsConfig& config, int width, int height, std::string_view screenName) {
    const std::string resolution = std::to_string(width) + "x" + std::to_string(height);
    const std::string clientId = config.appName + config.trackingId;
    return "http://" + config.host + "/collect" + "?v=1&ul=en-us&t=appview&sr=" + resolution + "&an=" + config.appName +
           "&a=448166238&tid=" + config.trackingId + "&aid=" + config.applicationId + "&cid=" + clientId +
           "&_u=.sB&av=" + config.appVersion + "&_v=ma1b3&cd=" + urlEncode(screenName) + "&qt=2500&z=185";
}
