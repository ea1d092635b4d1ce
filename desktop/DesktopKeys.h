#pragma once

#include <string>

namespace engine {
class Host;
}

/// The desktop program's keys besides the back key (Escape, Backspace): F9 and F10 squash the view
/// to 90 % of its height, towards the top or the bottom edge, as the Java layer does for a banner;
/// F11 puts it back to 100 %; F toggles full screen. Other keys do nothing.
void handleDesktopKey(engine::Host& host, const std::string& keyName);
