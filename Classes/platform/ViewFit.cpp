/*
 * Reads a number from the Java layer's text and leaves it in shared variables as a scale request:
 * "12px" parses to 12 and stores 13.
 */
#include "ViewFit.h"

#include "GameState.h"

#include <engine/log.h>

#include <cctype>
#include <climits>
#include <cstdint>

int parseLeadingInt(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // Tested after each digit, so value is at most INT_MAX before the next multiplication and
        // cannot overflow 64 bits.
        if (value > INT_MAX) return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(negative ? -value : value);
}

void requestViewScale(std::string_view text) {
    const int n = parseLeadingInt(text);
    // Widened before adding, because INT_MAX + 1 does not fit an int.
    ScalePixels = static_cast<float>(static_cast<int64_t>(n) + 1);
    IsScaleWithAnimation = true;
    engine::log("%d View Scale", n);
}
