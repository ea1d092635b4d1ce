#pragma once

// Reading and comparing the pixels of screenshots and captures (top row first).
#include "engine/geometry.h"
#include "engine/render_texture.h"

#include <algorithm>
#include <cstdlib>

/// The pixel under a point of a `width` × `height` space (origin bottom-left) stretched over the
/// whole image: window points by default; pass 768 × 1024 for the game's design units.
inline engine::Color4B pixelAt(const engine::Image& image, engine::Point p, float width = 320, float height = 568) {
    const int x = static_cast<int>(p.x * static_cast<float>(image.width) / width);
    const int y = static_cast<int>((height - p.y) * static_cast<float>(image.height) / height);
    return image.pixel(x, y);
}

/// The largest difference of the red, green and blue channels.
inline int colourDistance(engine::Color4B a, engine::Color4B b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

/// True when every channel, alpha included, is within `tolerance`.
inline bool near(engine::Color4B a, engine::Color4B b, int tolerance) {
    return colourDistance(a, b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}
