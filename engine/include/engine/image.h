#pragma once

#include "engine/geometry.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// Pixels in memory: RGBA bytes, straight (not premultiplied) alpha, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    /// The pixel at (x, y) from the top-left; transparent black outside the image.
    Color4B pixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return Color4B{0, 0, 0, 0};
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return Color4B{p[0], p[1], p[2], p[3]};
    }
    /// Writes a PNG: RGBA, or RGB as seen over black when `withAlpha` is false; false with a log line on failure.
    [[nodiscard]] bool saveToFile(const std::string& fullPath, bool withAlpha = true) const;
    /// Reads a PNG (or any picture the loader knows); an empty image with a log line on failure.
    [[nodiscard]] static Image fromFile(const std::string& path);
    /// Decodes a picture file held in memory (PNG, JPEG); an empty image, silently, when it is not one.
    [[nodiscard]] static Image decode(std::span<const std::uint8_t> bytes);
};

} // namespace engine
