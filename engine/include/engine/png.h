#pragma once

#include "engine/image.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

/// PNG bytes of an image (empty for an empty image). Level 1 is the fast deflate the game saves
/// captures with; 0–12 allowed.
[[nodiscard]] std::vector<std::uint8_t> encodePng(const Image& image, bool withAlpha, int level = 1);

/// True for the PNG files decodePng reads (8 bits a sample, not interlaced: grey, RGB, palette,
/// with or without alpha), with their size from the header.
bool isPlainPng(std::span<const std::uint8_t> bytes, int* width = nullptr, int* height = nullptr);
/// The pixels of such a file, as RGBA; empty when it is another kind of file or damaged.
[[nodiscard]] Image decodePng(std::span<const std::uint8_t> bytes);

} // namespace engine
