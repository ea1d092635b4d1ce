#pragma once

#include "engine/image.h"

#include <cstdint>
#include <vector>

namespace engine {

/// PNG bytes of an image (empty for an empty image). Level 1 is the fast deflate the game saves
/// captures with; 0–12 allowed.
[[nodiscard]] std::vector<std::uint8_t> encodePng(const Image& image, bool withAlpha, int level = 1);

} // namespace engine
