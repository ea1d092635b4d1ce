/*
 * Turns 8-bit, non-interlaced PNGs held in memory into RGBA pixels, and can tell from the header
 * alone whether a file is of that kind. Decoding walks the chunks once to gather palette,
 * transparency and compressed bytes, inflates them in one go, then undoes each row's filter in
 * place and widens it to four channels. Rows must be handled top to bottom, since a filter may
 * read the finished row above. A failure at any stage returns a default Image, not a partly filled
 * one.
 */
#include "engine/png.h"

#include <libdeflate.h>

#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

std::uint32_t be32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

struct Header {
    std::uint32_t width = 0, height = 0;
    std::uint8_t depth = 0, colorType = 0, interlace = 0;
};

bool readHeader(std::span<const std::uint8_t> bytes, Header& h) {
    // 33 bytes are the signature (8), the chunk's length and type (8), its data (13) and its CRC
    // (4), so the fixed offsets below, up to 28, are in range.
    if (bytes.size() < 33 || std::memcmp(bytes.data(), kSignature, 8) != 0 || be32(&bytes[8]) != 13 ||
        std::memcmp(&bytes[12], "IHDR", 4) != 0)
        return false;
    h.width = be32(&bytes[16]);
    h.height = be32(&bytes[20]);
    h.depth = bytes[24];
    h.colorType = bytes[25];
    h.interlace = bytes[28];
    // Sides of 1 to 32768 convert to int without loss. Bytes 26 and 27, the compression and filter
    // methods, must be 0, the one value PNG defines for each.
    return h.width > 0 && h.height > 0 && h.width <= 1u << 15 && h.height <= 1u << 15 && bytes[26] == 0 &&
           bytes[27] == 0;
}

int channelsOf(std::uint8_t colorType) {
    switch (colorType) {
    case 0: return 1; // grey
    case 2: return 3; // RGB
    case 3: return 1; // palette
    case 4: return 2; // grey + alpha
    case 6: return 4; // RGBA
    default: return 0;
    }
}

// Picks the neighbour (a left, b above, c above left) nearest to a + b - c; ties favour a, then b.
// With 10, 20 and 15 the estimate is 15, the distances are 5, 5 and 0, and c wins.
std::uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return std::uint8_t(a);
    return std::uint8_t(pb <= pc ? b : c);
}

// Undoes one scanline's filter in place; `prev` is the line above, already unfiltered (zeros for the first).
bool unfilter(std::uint8_t type, std::uint8_t* row, const std::uint8_t* prev, size_t n, size_t bpp) {
    // `n` leaves out the filter byte, and `bpp` is the distance to the same channel of the pixel
    // on the left. Sums wrap at 256, as the filters require: 250 + 10 gives 4.
    switch (type) {
    case 0: return true;
    case 1:
        for (size_t i = bpp; i < n; ++i) row[i] = std::uint8_t(row[i] + row[i - bpp]);
        return true;
    case 2:
        for (size_t i = 0; i < n; ++i) row[i] = std::uint8_t(row[i] + prev[i]);
        return true;
    case 3:
        for (size_t i = 0; i < bpp; ++i) row[i] = std::uint8_t(row[i] + (prev[i] >> 1));
        // The sum is taken in int, so its ninth bit survives until the shift: 200 and 100 average
        // to 150.
        for (size_t i = bpp; i < n; ++i) row[i] = std::uint8_t(row[i] + ((row[i - bpp] + prev[i]) >> 1));
        return true;
    case 4:
        // The first pixel has no left neighbours; with both taken as 0 the Paeth choice is simply
        // the byte above.
        for (size_t i = 0; i < bpp; ++i) row[i] = std::uint8_t(row[i] + prev[i]);
        for (size_t i = bpp; i < n; ++i) row[i] = std::uint8_t(row[i] + paeth(row[i - bpp], prev[i], prev[i - bpp]));
        return true;
    default: return false;
    }
}

} // namespace

// Looks at the header alone, so true does not promise that the pixel data decodes. Either pointer
// may be null, and neither target is written on false.
bool isPlainPng(std::span<const std::uint8_t> bytes, int* width, int* height) {
    Header h;
    if (!readHeader(bytes, h) || h.depth != 8 || h.interlace != 0 || channelsOf(h.colorType) == 0) return false;
    if (width) *width = int(h.width);
    if (height) *height = int(h.height);
    return true;
}

Image decodePng(std::span<const std::uint8_t> bytes) {
    Header h;
    if (!isPlainPng(bytes) || !readHeader(bytes, h)) return Image{};
    const size_t channels = size_t(channelsOf(h.colorType)), w = h.width, rows = h.height;
    // Entries that PLTE does not fill stay transparent black, and with 256 of them any index byte
    // is in range.
    std::uint8_t palette[256][4] = {};
    bool colourKey = false;
    std::uint16_t key[3] = {};
    std::vector<std::uint8_t> packed;
    for (size_t at = 8; at + 12 <= bytes.size();) {
        const size_t length = be32(&bytes[at]);
        const std::uint8_t* type = &bytes[at + 4];
        const std::uint8_t* data = &bytes[at + 8];
        // The loop condition leaves at least 12 bytes for length, type and CRC, so this
        // subtraction cannot wrap; a chunk reaching past the end stops the decode before its data
        // is read.
        if (length > bytes.size() - at - 12) return Image{};
        if (std::memcmp(type, "PLTE", 4) == 0) {
            for (size_t i = 0; i < length / 3 && i < 256; ++i)
                palette[i][0] = data[3 * i], palette[i][1] = data[3 * i + 1], palette[i][2] = data[3 * i + 2],
                palette[i][3] = 255;
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            if (h.colorType == 3) {
                for (size_t i = 0; i < length && i < 256; ++i) palette[i][3] = data[i];
            } else if ((h.colorType == 0 && length >= 2) || (h.colorType == 2 && length >= 6)) {
                colourKey = true;
                // Key samples are 16 bits wide even for 8-bit pictures, high byte first. Grey
                // compares just key[0], RGB all three.
                for (size_t c = 0; c < length / 2 && c < 3; ++c)
                    key[c] = std::uint16_t(data[2 * c] << 8 | data[2 * c + 1]);
            }
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // One zlib stream may be split across IDAT chunks at any byte, so the pieces are
            // joined before inflating.
            packed.insert(packed.end(), data, data + length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
        at += 12 + length;
    }

    const size_t stride = w * channels + 1;
    std::vector<std::uint8_t> raw(stride * rows);
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    size_t got = 0;
    const bool inflated = inflater && libdeflate_zlib_decompress(inflater, packed.data(), packed.size(), raw.data(),
                                                                 raw.size(), &got) == LIBDEFLATE_SUCCESS;
    if (inflater) libdeflate_free_decompressor(inflater);
    // With `got` passed, libdeflate also reports success for output shorter than the buffer; the
    // size check refuses such a picture. A 10-pixel RGB row needs 31 bytes, filter byte included.
    if (!inflated || got != raw.size()) return Image{};

    Image image{int(w), int(rows), std::vector<std::uint8_t>(w * rows * 4)};
    const std::vector<std::uint8_t> zeros(stride);
    for (size_t y = 0; y < rows; ++y) {
        std::uint8_t* line = &raw[y * stride];
        // The row above was unfiltered in place by the previous pass; + 1 skips its filter byte.
        const std::uint8_t* above = y ? &raw[(y - 1) * stride] + 1 : zeros.data();
        if (!unfilter(line[0], line + 1, above, stride - 1, channels)) return Image{};
        const std::uint8_t* in = line + 1;
        std::uint8_t* out = &image.rgba[y * w * 4];
        switch (h.colorType) {
        case 6: std::memcpy(out, in, w * 4); break;
        case 2:
            for (size_t x = 0; x < w; ++x, in += 3, out += 4) {
                out[0] = in[0], out[1] = in[1], out[2] = in[2];
                out[3] = colourKey && in[0] == key[0] && in[1] == key[1] && in[2] == key[2] ? 0 : 255;
            }
            break;
        case 0:
            for (size_t x = 0; x < w; ++x, ++in, out += 4)
                out[0] = out[1] = out[2] = in[0], out[3] = colourKey && in[0] == key[0] ? 0 : 255;
            break;
        case 4:
            for (size_t x = 0; x < w; ++x, in += 2, out += 4) out[0] = out[1] = out[2] = in[0], out[3] = in[1];
            break;
        case 3:
            for (size_t x = 0; x < w; ++x, ++in, out += 4) std::memcpy(out, palette[*in], 4);
            break;
        default: return Image{};
        }
    }
    return image;
}

} // namespace engine
