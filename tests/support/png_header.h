#pragma once

// What a PNG file's header says, without decoding its pixels.
#include <cstdint>
#include <fstream>
#include <span>
#include <string>

struct PngHeader {
    int width = 0;
    int height = 0;
    int colourType = -1; ///< 2 RGB, 6 RGBA; -1 when the bytes are no PNG
};

/// Reads the signature and the header chunk from the first 26 bytes.
inline PngHeader readPngHeader(std::span<const std::uint8_t> bytes) {
    PngHeader header;
    if (bytes.size() < 26 || bytes[1] != 'P' || bytes[2] != 'N' || bytes[3] != 'G') return header;
    const auto be32 = [&](std::size_t at) {
        return static_cast<int>(std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 |
                                std::uint32_t(bytes[at + 2]) << 8 | bytes[at + 3]);
    };
    header.width = be32(16);
    header.height = be32(20);
    header.colourType = bytes[25];
    return header;
}

inline PngHeader readPngHeader(const std::string& path) {
    std::uint8_t head[26] = {};
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return {};
    return readPngHeader(head);
}
