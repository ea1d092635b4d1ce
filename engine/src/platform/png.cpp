#include "engine/png.h"

#include <libdeflate.h>
#ifndef __EMSCRIPTEN__
#include <isa-l/igzip_lib.h>
#endif

#include <cstring>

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

// Scanlines with the "Sub" filter: cheap, and it lets a fast deflate find the runs of flat colour.
void subFiltered(const Image& image, bool withAlpha, std::vector<std::uint8_t>& raw) {
    const size_t width = static_cast<size_t>(image.width), rowBytes = width * (withAlpha ? 4 : 3);
    raw.resize((rowBytes + 1) * static_cast<size_t>(image.height));
    for (size_t y = 0; y < static_cast<size_t>(image.height); ++y) {
        std::uint8_t* out = &raw[y * (rowBytes + 1)];
        const std::uint8_t* in = &image.rgba[y * width * 4];
        *out++ = 1;
        if (withAlpha) {
            std::memcpy(out, in, 4);
            for (size_t i = 4; i < rowBytes; ++i) out[i] = std::uint8_t(in[i] - in[i - 4]);
            continue;
        }
        // Without alpha a pixel shows as it would over black, as on an opaque screen.
        std::uint8_t left[3] = {0, 0, 0};
        for (size_t x = 0; x < width; ++x, in += 4, out += 3)
            for (size_t c = 0; c < 3; ++c) {
                const std::uint8_t v = in[3] == 255 ? in[c] : std::uint8_t((in[c] * in[3] + 127) / 255);
                out[c] = std::uint8_t(v - left[c]);
                left[c] = v;
            }
    }
}

#ifdef __EMSCRIPTEN__
// igzip is x86 code: the page packs with libdeflate's level 1 (captures are rare there).
struct Encoder {
    std::vector<std::uint8_t> raw;
    std::vector<std::uint8_t> packed;
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(1);

    Encoder() = default;
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
    ~Encoder() { libdeflate_free_compressor(compressor); }

    bool deflate() {
        if (!compressor) return false;
        packed.resize(libdeflate_zlib_compress_bound(compressor, raw.size()));
        const size_t size = libdeflate_zlib_compress(compressor, raw.data(), raw.size(), packed.data(), packed.size());
        packed.resize(size);
        return size > 0;
    }
};
#else
// What one thread keeps between captures: the buffers and the compressor's state, about 3 MB for
// a 640 x 1136 capture, instead of allocating and clearing them every time.
struct Encoder {
    std::vector<std::uint8_t> raw;
    std::vector<std::uint8_t> packed;
    std::vector<std::uint8_t> levelBuffer = std::vector<std::uint8_t>(ISAL_DEF_LVL1_DEFAULT);
    isal_zstream stream{};

    // igzip's level 1: about three times as fast as libdeflate's level 1 on captures, files ~4 % larger.
    bool deflate() {
        packed.resize(raw.size() + raw.size() / 16 + 1024); // stored blocks at worst
        isal_deflate_stateless_init(&stream);
        stream.level = 1;
        stream.level_buf = levelBuffer.data();
        stream.level_buf_size = static_cast<std::uint32_t>(levelBuffer.size());
        stream.gzip_flag = IGZIP_ZLIB;
        stream.end_of_stream = 1;
        stream.flush = NO_FLUSH;
        stream.next_in = raw.data();
        stream.avail_in = static_cast<std::uint32_t>(raw.size());
        stream.next_out = packed.data();
        stream.avail_out = static_cast<std::uint32_t>(packed.size());
        if (isal_deflate_stateless(&stream) != COMP_OK) return false;
        packed.resize(stream.total_out);
        return true;
    }
};
#endif

} // namespace

std::vector<std::uint8_t> encodePng(const Image& image, bool withAlpha) {
    if (image.empty()) return {};
    thread_local Encoder encoder;
    subFiltered(image, withAlpha, encoder.raw);
    if (!encoder.deflate()) return {};

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    png.reserve(encoder.packed.size() + 64);
    std::vector<std::uint8_t> header;
    put32(header, static_cast<std::uint32_t>(image.width));
    put32(header, static_cast<std::uint32_t>(image.height));
    header.insert(header.end(), {8, std::uint8_t(withAlpha ? 6 : 2), 0, 0, 0});
    chunk(png, "IHDR", header.data(), header.size());
    chunk(png, "IDAT", encoder.packed.data(), encoder.packed.size());
    chunk(png, "IEND", nullptr, 0);
    return png;
}

} // namespace engine
