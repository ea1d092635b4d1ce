/*
 * Scales a design point to the window, flips y and converts to pixels: (384, 1024) lands mid-way
 * along the top edge, y 0.
 */
#include "ScreenMetrics.h"

#include <engine/director.h>

engine::Point designToViewPoint(float x, float y) {
    auto& director = engine::Director::instance();
    const engine::Point pixels = director.getPixelScale();
    const engine::Size win = director.getWinSize();
    const float px = x * win.width / kDesignWidth;
    const float py = y * win.height / kDesignHeight;
    return {px * pixels.x, (win.height - py) * pixels.y};
}
