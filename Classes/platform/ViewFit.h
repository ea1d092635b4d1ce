#pragma once

#include <string_view>

/// Leading decimal integer of a text, as the Java layer sends it: leading blanks and one
/// sign allowed, anything after the digits ignored, no digits reads as 0. Values beyond
/// the 32-bit range saturate, so that n + 1 can never overflow.
[[nodiscard]] int parseLeadingInt(std::string_view text);

/// The view-scale request of the Java layer: sets ScalePixels to n + 1 and asks the running
/// screen to animate to it; logs "%d View Scale".
void requestViewScale(std::string_view text);
