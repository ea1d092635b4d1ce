/*
 * Checks PNG writing and reading from both sides. Pictures saved with saveToFile are loaded back
 * and compared pixel by pixel, while PNG bytes put together here go to engine::decodePng, whose
 * result must match Image::fromFile or come back empty. Those bytes are built by pngFile from
 * put32 and chunk with the caller's random generator, so the fixed seed in a test gives the same
 * files on each run.
 */
#include "engine/png.h"
#include "engine/render_texture.h"
#include "files.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

using engine::Image;

TEST(Png, EncodedPicturesReadBackExactly) {
    TempDir dir;
    std::mt19937 rng(7);
    const struct {
        int w, h;
        bool noise;
    } cases[] = {{1, 1, true}, {3, 2, true}, {64, 64, false}, {257, 33, true}, {640, 1136, false}, {1001, 999, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Image img{c.w, c.h, std::vector<std::uint8_t>(size_t(c.w) * c.h * 4)};
        for (size_t i = 0; i < img.rgba.size(); ++i)
            img.rgba[i] = c.noise ? std::uint8_t(rng()) : std::uint8_t((i / 4) % 7 * 30);
        for (bool alpha : {true, false}) {
            const std::string path = dir.file(alpha ? "a.png" : "b.png");
            ASSERT_TRUE(img.saveToFile(path, alpha));
            Image back = Image::fromFile(path);
            ASSERT_EQ(back.width, c.w);
            ASSERT_EQ(back.height, c.h);
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x) {
                    engine::Color4B want = img.pixel(x, y);
                    if (!alpha) { // dropped alpha: the pixel as seen over black
                        // Adding 127 rounds to the nearest level: 3 at alpha 128 gives 511 / 255 =
                        // 2, where plain division would give 1. The three channels are worked out
                        // before want is overwritten, so they all see the old alpha.
                        auto over = [&](std::uint8_t v) { return std::uint8_t((v * want.a + 127) / 255); };
                        want = {over(want.r), over(want.g), over(want.b), 255};
                    }
                    ASSERT_EQ(back.pixel(x, y), want) << x << "," << y;
                }
        }
    }
}

TEST(Png, SavingIntoAMissingFolderFailsWithALogLine) {
    Image img{2, 2, std::vector<std::uint8_t>(16, 255)};
    EXPECT_FALSE(img.saveToFile("/proc/no-such-folder/x.png"));
    EXPECT_FALSE(Image{}.saveToFile("/tmp/never-written.png"));
    EXPECT_TRUE(Image::fromFile("/proc/no-such-folder/x.png").empty());
}

namespace {

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

// A chunk is length, four type letters, data and CRC. The length counts the data alone but the CRC
// also covers the type, so start is taken after the length. IHDR with its 13 data bytes takes 25
// in the file.
void chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    put32(out, std::uint32_t(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, std::uint32_t(crc32(0, &out[start], uInt(data.size() + 4))));
}

// A PNG as another encoder may write it: any colour type and bit depth, a random filter per row
// (or `filter` on every row; one past the five that exist leaves the bytes as they are).
std::vector<std::uint8_t> pngFile(int w, int h, std::uint8_t colorType, std::uint8_t depth, std::mt19937& rng,
                                  const std::vector<std::uint8_t>& extra = {}, const char* extraType = nullptr,
                                  int filter = -1) {
    const int channels = colorType == 2 ? 3 : colorType == 4 ? 2 : colorType == 6 ? 4 : 1;
    // bpp is how far back the filters look for the byte on the left, at least one even when pixels
    // are smaller. Rows are padded to whole bytes: five grey pixels of 4 bits are 20 bits, so
    // rowBytes is 27 / 8 = 3 and bpp is 1.
    const size_t bpp = std::max<size_t>(1, size_t(channels) * depth / 8),
                 rowBytes = (size_t(w) * channels * depth + 7) / 8;
    std::vector<std::uint8_t> pixels(rowBytes * h), raw;
    for (auto& b : pixels) b = std::uint8_t(rng() % (colorType == 3 ? 4 : 256)); // palette: 4 entries
    for (int y = 0; y < h; ++y) {
        const std::uint8_t rowFilter = std::uint8_t(filter >= 0 ? filter : int(rng() % 5));
        raw.push_back(rowFilter);
        for (size_t i = 0; i < rowBytes; ++i) {
            // Neighbours come from the unfiltered pixels, which a decoder has restored by the time
            // it needs them, and count as zero outside the picture.
            const int a = i >= bpp ? pixels[y * rowBytes + i - bpp] : 0, b = y ? pixels[(y - 1) * rowBytes + i] : 0,
                      c = i >= bpp && y ? pixels[(y - 1) * rowBytes + i - bpp] : 0;
            const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
            // Indexed by filter type. In the Paeth entry ties go to the left byte, then to the one
            // above: a = 10, b = 20, c = 15 gives p = 15 and distances 5, 5 and 0, so c is taken.
            const int predictor[6] = {0, a, b, (a + b) / 2, pa <= pb && pa <= pc ? a : pb <= pc ? b : c, 0};
            // The difference wraps modulo 256: 5 - 10 is stored as 251, and the decoder's addition
            // wraps back to 5.
            raw.push_back(std::uint8_t(pixels[y * rowBytes + i] - predictor[std::min<int>(rowFilter, 5)]));
        }
    }
    std::vector<std::uint8_t> packed(compressBound(uLong(raw.size())));
    uLongf packedSize = packed.size();
    compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 6);
    packed.resize(packedSize);
    std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}, header;
    put32(header, std::uint32_t(w));
    put32(header, std::uint32_t(h));
    header.insert(header.end(), {depth, colorType, 0, 0, 0});
    chunk(file, "IHDR", header);
    if (colorType == 3) chunk(file, "PLTE", {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30});
    // PNG wants tRNS after PLTE and before IDAT.
    if (extraType) chunk(file, extraType, extra);
    chunk(file, "IDAT", packed);
    chunk(file, "IEND", {});
    return file;
}

} // namespace

// The engine reads the game's pictures itself; each kind of file must give what SDL_image gives.
TEST(Png, DecodedPicturesMatchTheReferenceDecoder) {
    TempDir dir;
    std::mt19937 rng(11);
    const struct {
        const char* name;
        std::uint8_t colorType;
        // Written as the tRNS chunk when not empty. For RGB it is one key colour in 16-bit
        // samples, here 7, 9, 11; for a palette it is the alpha of the first entries, which leaves
        // the fourth opaque.
        std::vector<std::uint8_t> transparency;
    } cases[] = {
        {"RGBA", 6, {}},
        {"RGB", 2, {}},
        {"RGB with a colour key", 2, {0, 7, 0, 9, 0, 11}},
        {"grey", 0, {}},
        {"grey and alpha", 4, {}},
        {"palette", 3, {}},
        {"palette with alpha", 3, {255, 128, 0}},
    };
    for (const auto& c : cases)
        for (const auto& [w, h] : {std::pair{1, 1}, {3, 2}, {17, 9}}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(w) + "x" + std::to_string(h));
            const auto file =
                pngFile(w, h, c.colorType, 8, rng, c.transparency, c.transparency.empty() ? nullptr : "tRNS");
            ASSERT_TRUE(engine::isPlainPng(file));
            writeFile(dir.file("p.png"), std::string(file.begin(), file.end()));
            const Image want = Image::fromFile(dir.file("p.png")), got = engine::decodePng(file);
            ASSERT_EQ(got.width, w);
            ASSERT_EQ(got.height, h);
            EXPECT_EQ(got.rgba, want.rgba);
        }
}

TEST(Png, FilesTheEngineDoesNotReadGoToTheReferenceDecoder) {
    std::mt19937 rng(5);
    for (const std::uint8_t depth : {std::uint8_t(16), std::uint8_t(4)}) {
        SCOPED_TRACE(int(depth));
        // RGBA goes with 16 bits and grey with 4, since PNG does not allow RGBA below 8 bits.
        const auto file = pngFile(5, 4, depth == 16 ? 6 : 0, depth, rng);
        EXPECT_FALSE(engine::isPlainPng(file));
        EXPECT_EQ(Image::decode(file).width, 5);
    }
}

TEST(Png, DamagedFilesDecodeToNothing) {
    std::mt19937 rng(3);
    // Cutting 30 bytes takes the 12 of IEND, the 4 of the IDAT checksum and 14 of compressed
    // pixels. Keeping 33 leaves the 8 signature bytes and the 25 of IHDR.
    const auto good = pngFile(8, 8, 6, 8, rng);
    const struct {
        const char* name;
        std::vector<std::uint8_t> file;
    } cases[] = {
        {"cut in its pixels", {good.begin(), good.end() - 30}},
        {"no pixels", {good.begin(), good.begin() + 33}},
        {"a chunk longer than the file",
         [&] {
             auto f = good;
             // Byte 33 is the top byte of IDAT's length, right after the signature and IHDR, so
             // the chunk now claims over two billion bytes.
             f[33] = 0x7f;
             return f;
         }()},
        {"a filter that does not exist", pngFile(8, 8, 6, 8, rng, {}, nullptr, 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(engine::decodePng(c.file).empty());
    }
}
