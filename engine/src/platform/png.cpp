#include "engine/png.h"

#include "platform/worker_threads.h"

#include <libdeflate.h>
#ifndef __EMSCRIPTEN__
#include <isa-l/igzip_lib.h>
#endif

#include <algorithm>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>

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

// Scanlines [first, end) with the "Sub" filter: cheap, and it lets a fast deflate find the runs of
// flat colour. `raw` holds every scanline, its filter byte first.
void subFiltered(const Image& image, bool withAlpha, std::size_t first, std::size_t end, std::uint8_t* raw) {
    const size_t width = static_cast<size_t>(image.width), rowBytes = width * (withAlpha ? 4 : 3);
    for (size_t y = first; y < end; ++y) {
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

// Large captures are packed in bands of rows at once, one thread each: every band but the last ends
// on a byte boundary (a full flush), so their deflate streams follow one another in the file.
constexpr std::size_t kBandBytes = 512 * 1024; // the least a band is given
constexpr std::size_t kMaxBands = 4;

#ifdef __EMSCRIPTEN__
// igzip is x86 code: the page, which packs in one band (it has no threads), uses libdeflate's level 1.
struct Band {
    std::vector<std::uint8_t> packed;
    std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor{
        libdeflate_alloc_compressor(1), &libdeflate_free_compressor};

    bool deflate(const std::uint8_t* data, std::size_t size, bool last) {
        if (!compressor || !last) return false;
        packed.resize(libdeflate_deflate_compress_bound(compressor.get(), size));
        packed.resize(libdeflate_deflate_compress(compressor.get(), data, size, packed.data(), packed.size()));
        return !packed.empty();
    }
};
#else
// One band's compressor: igzip's level 1, about three times as fast as libdeflate's level 1 on
// captures, files ~4 % larger.
struct Band {
    std::vector<std::uint8_t> levelBuffer = std::vector<std::uint8_t>(ISAL_DEF_LVL1_DEFAULT);
    std::vector<std::uint8_t> packed;
    isal_zstream stream{};

    bool deflate(const std::uint8_t* data, std::size_t size, bool last) {
        packed.resize(size + size / 16 + 1024); // stored blocks at worst
        isal_deflate_stateless_init(&stream);
        stream.level = 1;
        stream.level_buf = levelBuffer.data();
        stream.level_buf_size = static_cast<std::uint32_t>(levelBuffer.size());
        stream.gzip_flag = IGZIP_DEFLATE;
        stream.end_of_stream = last ? 1 : 0;
        stream.flush = last ? NO_FLUSH : FULL_FLUSH;
        stream.next_in = const_cast<std::uint8_t*>(data);
        stream.avail_in = static_cast<std::uint32_t>(size);
        stream.next_out = packed.data();
        stream.avail_out = static_cast<std::uint32_t>(packed.size());
        if (isal_deflate_stateless(&stream) != COMP_OK) return false;
        packed.resize(stream.total_out);
        return true;
    }
};
#endif

// What one thread keeps between captures: the filtered rows and the bands' buffers and compressor
// states, about 4 MB for a 640 x 1136 capture, instead of allocating and clearing them every time.
struct Encoder {
    std::vector<std::uint8_t> raw;
    std::vector<Band> bands;
    std::uint32_t adler = 1; // of the filtered rows

    std::size_t packedSize() const {
        std::size_t size = 0;
        for (const Band& band : bands) size += band.packed.size();
        return size;
    }

    // Filters and packs the image's rows, each band of them on a thread of its own.
    bool pack(const Image& image, bool withAlpha) {
        const std::size_t rows = static_cast<std::size_t>(image.height);
        const std::size_t rowBytes = static_cast<std::size_t>(image.width) * (withAlpha ? 4 : 3) + 1;
        raw.resize(rowBytes * rows);
        const std::size_t count =
            kWorkerThreads ? std::clamp<std::size_t>(raw.size() / kBandBytes, 1, std::min(kMaxBands, rows)) : 1;
        bands.resize(count);
        bool ok[kMaxBands] = {};
        const auto packBand = [&](std::size_t i) {
            const std::size_t first = rows * i / count, end = rows * (i + 1) / count;
            subFiltered(image, withAlpha, first, end, raw.data());
            ok[i] = bands[i].deflate(&raw[first * rowBytes], (end - first) * rowBytes, i + 1 == count);
        };
        std::vector<std::thread> helpers;
        std::size_t started = 1;
        try {
            for (; started < count; ++started) helpers.emplace_back(packBand, started);
        } catch (const std::system_error&) {
            // No thread to be had: this one packs the rest.
        }
        for (std::size_t i = started; i < count; ++i) packBand(i);
        packBand(0);
        for (std::thread& t : helpers) t.join();
        adler = libdeflate_adler32(1, raw.data(), raw.size());
        return std::all_of(ok, ok + count, [](bool b) { return b; });
    }
};

// The IDAT chunk of the packed bands: a zlib stream (fastest level) around their deflate streams.
void dataChunk(std::vector<std::uint8_t>& out, const Encoder& encoder) {
    const std::uint8_t header[] = {0x78, 0x01};
    const std::size_t size = sizeof header + encoder.packedSize() + 4;
    put32(out, static_cast<std::uint32_t>(size));
    const std::size_t start = out.size();
    out.insert(out.end(), {'I', 'D', 'A', 'T'});
    out.insert(out.end(), header, header + sizeof header);
    for (const Band& band : encoder.bands) out.insert(out.end(), band.packed.begin(), band.packed.end());
    put32(out, encoder.adler);
    put32(out, libdeflate_crc32(0, out.data() + start, size + 4));
}

} // namespace

std::vector<std::uint8_t> encodePng(const Image& image, bool withAlpha) {
    if (image.empty()) return {};
    thread_local Encoder encoder;
    if (!encoder.pack(image, withAlpha)) return {};

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    png.reserve(encoder.packedSize() + 64);
    std::vector<std::uint8_t> header;
    put32(header, static_cast<std::uint32_t>(image.width));
    put32(header, static_cast<std::uint32_t>(image.height));
    header.insert(header.end(), {8, std::uint8_t(withAlpha ? 6 : 2), 0, 0, 0});
    chunk(png, "IHDR", header.data(), header.size());
    dataChunk(png, encoder);
    chunk(png, "IEND", nullptr, 0);
    return png;
}

} // namespace engine
