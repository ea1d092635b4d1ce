#pragma once

#include "engine/image.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

/// PNG bytes of an image, RGBA or RGB as seen over black (empty for an empty image), packed with
/// a fast deflate: a capture is saved on the frame that takes it.
[[nodiscard]] std::vector<std::uint8_t> encodePng(const Image& image, bool withAlpha);

/// True for the PNG files decodePng reads (8 bits a sample, not interlaced: grey, RGB, palette,
/// with or without alpha), with their size from the header.
bool isPlainPng(std::span<const std::uint8_t> bytes, int* width = nullptr, int* height = nullptr);
/// The pixels of such a file, as RGBA; empty when it is another kind of file or damaged.
[[nodiscard]] Image decodePng(std::span<const std::uint8_t> bytes);

} // namespace engine
