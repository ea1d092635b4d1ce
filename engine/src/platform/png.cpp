#include "engine/png.h"

#include <libdeflate.h>

#include <algorithm>

namespace engine {
namespace {

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v >> 24));
    out.push_back(std::uint8_t(v >> 16));
    out.push_back(std::uint8_t(v >> 8));
    out.push_back(std::uint8_t(v));
}

void chunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data, size_t size) {
    put32(out, static_cast<std::uint32_t>(size));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    put32(out, libdeflate_crc32(0, out.data() + start, size + 4));
}

} // namespace

std::vector<std::uint8_t> encodePng(const Image& image, bool withAlpha, int level) {
    if (image.empty()) return {};
    const size_t channels = withAlpha ? 4 : 3;
    const size_t rowBytes = static_cast<size_t>(image.width) * channels;

    // Without alpha a pixel shows as it would over black, as on an opaque screen.
    auto sample = [withAlpha](const std::uint8_t* row, int x, size_t c) -> std::uint8_t {
        const std::uint8_t* p = row + x * 4;
        if (withAlpha || p[3] == 255) return p[c];
        return std::uint8_t((p[c] * p[3] + 127) / 255);
    };
    // Scanlines with the "Sub" filter: cheap, and it lets a fast deflate find the runs of flat colour.
    std::vector<std::uint8_t> raw((rowBytes + 1) * image.height);
    for (int y = 0; y < image.height; ++y) {
        std::uint8_t* out = &raw[y * (rowBytes + 1)];
        const std::uint8_t* in = &image.rgba[static_cast<size_t>(y) * image.width * 4];
        out[0] = 1;
        ++out;
        for (int x = 0; x < image.width; ++x)
            for (size_t c = 0; c < channels; ++c) {
                const std::uint8_t cur = sample(in, x, c);
                const std::uint8_t left = x > 0 ? sample(in, x - 1, c) : 0;
                out[x * channels + c] = std::uint8_t(cur - left);
            }
    }

    libdeflate_compressor* compressor = libdeflate_alloc_compressor(std::clamp(level, 0, 12));
    std::vector<std::uint8_t> packed(libdeflate_zlib_compress_bound(compressor, raw.size()));
    packed.resize(libdeflate_zlib_compress(compressor, raw.data(), raw.size(), packed.data(), packed.size()));
    libdeflate_free_compressor(compressor);

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    put32(header, static_cast<std::uint32_t>(image.width));
    put32(header, static_cast<std::uint32_t>(image.height));
    header.insert(header.end(), {8, std::uint8_t(withAlpha ? 6 : 2), 0, 0, 0});
    chunk(png, "IHDR", header.data(), header.size());
    chunk(png, "IDAT", packed.data(), packed.size());
    chunk(png, "IEND", nullptr, 0);
    return png;
}

} // namespace engine
