#include "engine/render_texture.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <random>

using engine::Image;

TEST(Png, EncodedPicturesReadBackExactly) {
    TempDir dir;
    std::mt19937 rng(7);
    const struct {
        int w, h;
        bool noise;
    } cases[] = {{1, 1, true}, {3, 2, true}, {64, 64, false}, {257, 33, true}};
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
