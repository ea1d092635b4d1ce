// Pictures decoded ahead of their use (preloaded, or loaded and decoded off the main thread) keep
// the texture cache's contract on both renderers.
#include "counting.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/png.h"
#include "engine/sprite.h"
#include "files.h"
#include "headless_fixture.h"
#include "pixels.h"

#include <gtest/gtest.h>

namespace {

using engine::Color4B;

class PictureDecodingTest : public EachRendererTest {
protected:
    engine::TextureCache& cache() { return engine::Director::instance().getTextureCache(); }
    bool writeSolid(const std::string& name, Color4B c, int w = 40, int h = 40) {
        return testscene::solid(w, h, c).saveToFile(m_assets.file(name));
    }
    // Draws the picture at the centre of the screen as the only sprite and reads that pixel.
    Color4B drawn(engine::RefPtr<engine::Texture> texture) {
        auto scene = engine::Scene::create();
        scene->addChild(engine::Sprite::createWithTexture(std::move(texture)))->setPosition({160, 284});
        show(scene);
        return pixelAt(m_host->screenshot(), {160, 284});
    }
};

TEST_P(PictureDecodingTest, APreloadedPictureLoadsAsAnyOtherAndAMissingOneIsReportedWhenLoaded) {
    ASSERT_TRUE(writeSolid("green.png", {0, 255, 0, 255}, 30, 20));
    engine::clearLog();
    cache().preload({"green.png", "no-such-picture.png", ""});
    EXPECT_TRUE(engine::logLines().empty()); // nothing is reported before a screen asks for it
    EXPECT_EQ(cache().size(), 0u);

    auto green = cache().addImage("green.png");
    EXPECT_EQ(green->getPixelWidth(), 30);
    EXPECT_EQ(green->getPixelHeight(), 20);
    EXPECT_EQ(cache().addImage("green.png"), green);
    EXPECT_TRUE(near(drawn(green), {0, 255, 0, 255}, 0));

    auto missing = cache().addImage("no-such-picture.png");
    EXPECT_TRUE(missing->empty());
    EXPECT_EQ(countLines(engine::logLines(), "no-such-picture.png"), 1u);
    EXPECT_TRUE(cache().addImage("no-such-picture.png")->empty()); // not cached: tried again, reported once
    EXPECT_EQ(countLines(engine::logLines(), "no-such-picture.png"), 1u);
}

TEST_P(PictureDecodingTest, AfterTheCacheIsEmptiedTheNextLoadReadsTheFileAgain) {
    ASSERT_TRUE(writeSolid("changing.png", {255, 0, 0, 255}));
    const struct {
        const char* name;
        bool loadFirst; // loaded (and cached) before the cache is emptied, or only preloaded
    } cases[] = {{"loaded", true}, {"preloaded", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeSolid("changing.png", {255, 0, 0, 255}));
        cache().preload({"changing.png"});
        if (c.loadFirst) {
            EXPECT_TRUE(near(drawn(cache().addImage("changing.png")), {255, 0, 0, 255}, 0));
        }
        ASSERT_TRUE(writeSolid("changing.png", {0, 0, 255, 255}, 24, 24));
        cache().removeAll();
        auto again = cache().addImage("changing.png");
        EXPECT_EQ(again->getPixelWidth(), 24);
        EXPECT_TRUE(near(drawn(again), {0, 0, 255, 255}, 0));
        cache().removeAll();
    }
}

TEST_P(PictureDecodingTest, APictureDrawnAsSoonAsItIsLoadedShowsItsPixels) {
    // Many at once, so that some are still with the workers when the frame draws them.
    auto scene = engine::Scene::create();
    std::vector<engine::Sprite*> sprites;
    for (int i = 0; i < 12; ++i) {
        const std::string name = "p" + std::to_string(i) + ".png";
        ASSERT_TRUE(writeSolid(name, {std::uint8_t(20 * i), 100, 200, 255}, 300, 300));
        auto* s = scene->addChild(engine::Sprite::create(name));
        s->setPosition({160, 284});
        s->setVisible(false);
        sprites.push_back(s);
    }
    show(scene);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        for (auto* s : sprites) s->setVisible(s == sprites[i]);
        EXPECT_TRUE(near(pixelAt(m_host->screenshot(), {160, 284}), {std::uint8_t(20 * i), 100, 200, 255}, 0));
    }
}

TEST_P(PictureDecodingTest, APictureWhosePixelsAreDamagedDrawsNothingAndSaysSo) {
    auto bytes = engine::encodePng(testscene::solid(40, 40, {255, 0, 0, 255}), true);
    bytes.resize(bytes.size() - 40); // the header is whole, the pixels are cut
    writeFile(m_assets.file("cut.png"), std::string(bytes.begin(), bytes.end()));
    engine::clearLog();
    auto cut = cache().addImage("cut.png");
    EXPECT_TRUE(near(drawn(cut), {0, 0, 0, 255}, 0)); // the black of the cleared screen
    EXPECT_TRUE(engine::logContains("cut.png"));
}

TEST_P(PictureDecodingTest, PicturesStillDecodingSurviveALostContextAndTheHostGoingAway) {
    ASSERT_TRUE(writeSolid("big.png", {0, 128, 255, 255}, 1024, 1024));
    auto big = cache().addImage("big.png");
    m_host->reloadGraphics();
    EXPECT_TRUE(near(drawn(big), {0, 128, 255, 255}, 0));

    ASSERT_TRUE(writeSolid("left.png", {1, 2, 3, 255}, 1024, 1024));
    cache().preload({"left.png"});
    auto kept = cache().addImage("left.png"); // held past the host, never drawn
    engine::Director::instance().reset();
    m_host.reset();
    EXPECT_EQ(kept->getPixelWidth(), 1024);
    (void)kept->getHandle(); // no context any more: nothing to wait for, nothing to upload
}

INSTANTIATE_FOR_EACH_RENDERER(PictureDecodingTest);

} // namespace
