/*
 * Turns RGBA pixels into a PNG file and reads picture files back into RGBA. encodePng filters the
 * rows, packs them with libdeflate and wraps the result in chunks; saveToFile puts those bytes on
 * disk through a temporary file. Reading goes the other way through SDL_image and a surface
 * conversion. Failed reads give an empty Image, and an empty Image encodes to no bytes.
 */
#include "engine/render_texture.h"
#include "service_log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <libdeflate.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

// Most significant byte first, as PNG stores its numbers: 258 is written as 0, 0, 1, 2.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v >> 24));
    out.push_back(std::uint8_t(v >> 16));
    out.push_back(std::uint8_t(v >> 8));
    out.push_back(std::uint8_t(v));
}

// Appends one chunk: length, type, data, checksum. The length counts the data alone, while the
// checksum covers type and data, so `start` is taken after the length is written. `data` may be
// null when `size` is 0.
void chunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data, size_t size) {
    put32(out, static_cast<std::uint32_t>(size));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    put32(out, libdeflate_crc32(0, out.data() + start, size + 4));
}

} // namespace

Color4B Image::pixel(int x, int y) const {
    // Outside the picture reads as transparent black, so callers may probe past the edges.
    if (x < 0 || y < 0 || x >= width || y >= height) return Color4B{0, 0, 0, 0};
    const std::uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return Color4B{p[0], p[1], p[2], p[3]};
}

std::vector<std::uint8_t> encodePng(const Image& image, bool withAlpha, int level) {
    if (image.empty()) return {};
    const size_t channels = withAlpha ? 4 : 3;
    const size_t rowBytes = static_cast<size_t>(image.width) * channels;

    // Without alpha a pixel shows as it would over black, as on an opaque screen.
    auto sample = [withAlpha](const std::uint8_t* row, int x, size_t c) -> std::uint8_t {
        const std::uint8_t* p = row + x * 4;
        if (withAlpha || p[3] == 255) return p[c];
        // Adding 127 rounds to the nearest value: colour 200 at alpha 128 gives (25600 + 127) /
        // 255 = 100.
        return std::uint8_t((p[c] * p[3] + 127) / 255);
    };
    // Scanlines with the "Sub" filter: cheap, and it lets a fast deflate find the runs of flat colour.
    std::vector<std::uint8_t> raw((rowBytes + 1) * image.height);
    // Each row is one filter byte plus its samples. A 3-pixel row without alpha has 9 sample
    // bytes, so rows start 10 bytes apart.
    for (int y = 0; y < image.height; ++y) {
        std::uint8_t* out = &raw[y * (rowBytes + 1)];
        const std::uint8_t* in = &image.rgba[static_cast<size_t>(y) * image.width * 4];
        // Filter type 1 is "Sub" and tells the decoder to add the pixel to the left back.
        out[0] = 1;
        ++out;
        for (int x = 0; x < image.width; ++x)
            for (size_t c = 0; c < channels; ++c) {
                const std::uint8_t cur = sample(in, x, c);
                const std::uint8_t left = x > 0 ? sample(in, x - 1, c) : 0;
                // The difference wraps modulo 256 and the decoder's sum wraps back: 5 after 10 is
                // stored as 251, and 10 + 251 = 261 gives 5.
                out[x * channels + c] = std::uint8_t(cur - left);
            }
    }

    // libdeflate accepts levels 0 to 12 only.
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(std::clamp(level, 0, 12));
    std::vector<std::uint8_t> packed(libdeflate_zlib_compress_bound(compressor, raw.size()));
    // The buffer was sized for the worst case; this trims it to the bytes really written.
    packed.resize(libdeflate_zlib_compress(compressor, raw.data(), raw.size(), packed.data(), packed.size()));
    libdeflate_free_compressor(compressor);

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    put32(header, static_cast<std::uint32_t>(image.width));
    put32(header, static_cast<std::uint32_t>(image.height));
    // Eight bits per sample, colour type 6 for RGBA or 2 for RGB, then standard compression,
    // standard filtering and no interlace.
    header.insert(header.end(), {8, std::uint8_t(withAlpha ? 6 : 2), 0, 0, 0});
    chunk(png, "IHDR", header.data(), header.size());
    chunk(png, "IDAT", packed.data(), packed.size());
    chunk(png, "IEND", nullptr, 0);
    return png;
}

bool Image::saveToFile(const std::string& fullPath, bool withAlpha) const {
    if (empty()) {
        detail::serviceLog("image: nothing to save to %s", fullPath.c_str());
        return false;
    }
    const std::vector<std::uint8_t> png = encodePng(*this, withAlpha);
    // Written beside the target and renamed, so a reader never sees half a picture.
    const std::string tmp = fullPath + ".part";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    bool ok = f && std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // The file is closed whether or not the write succeeded, and an error seen only at the close
    // stops the rename.
    if (f) ok = (std::fclose(f) == 0) && ok;
    if (ok) ok = std::rename(tmp.c_str(), fullPath.c_str()) == 0;
    if (!ok) {
        // errno is read before the remove below can overwrite it.
        detail::serviceLog("image: cannot write %s: %s", fullPath.c_str(), std::strerror(errno));
        std::remove(tmp.c_str());
    }
    return ok;
}

Image Image::fromFile(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        detail::serviceLog("image: cannot read %s: %s", path.c_str(), IMG_GetError());
        return Image{};
    }
    // This format lays bytes out as R, G, B, A on little-endian machines, the order pixel() and
    // encodePng() index by.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return Image{};
    Image image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    // Surface rows may be padded, so each is found by `pitch` and copied without its padding.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&image.rgba[static_cast<size_t>(y) * rgba->w * 4],
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return image;
}

} // namespace engine
