/*
 * Draws scenes through a headless host and checks the pixels that come back, on GL ES 2, on
 * SDL_Renderer and on SDL's software renderer. TEST_P cases repeat for each renderer, while
 * fixtures built on HeadlessTest can pick one by overriding adjust. The usual path is to build a
 * scene, show it, take a screenshot or a RenderTexture capture, and compare known points with a
 * small tolerance. Other tests drop the GPU textures and expect them back, count draw calls, or
 * compare two renderers over a whole picture.
 */
#include "engine/png.h"
#include "engine/render_texture.h"
#include "engine/services.h"
#include "files.h"
#include "headless_fixture.h"
#include "pin_libraries.h"
#include "pixels.h"
#include "platform/gles2_renderer.h"
#include "png_header.h"
#include "sdl/sdl_renderer.h"

// Without this check a host that fell back to another renderer could pass the pixel tests below
// under the wrong name.
TEST_P(EachRendererTest, RunsOnTheRendererAskedFor) {
    // GL ES 2 by default; SDL_Renderer's OpenGL driver when asked, never the software one.
    EXPECT_EQ(m_host->getRendererName(), rendererName(GetParam()));
}

TEST_P(EachRendererTest, SceneGivesTheExpectedPixelsAtKnownPoints) {
    show(testscene::build());
    engine::Image shot = m_host->screenshot();
    ASSERT_EQ(shot.width, 320);
    ASSERT_EQ(shot.height, 568);
    for (const auto& p : testscene::probes()) {
        const engine::Color4B got = pixelAt(shot, p.at);
        EXPECT_TRUE(near(got, p.expected, 3))
            << p.what << ": got " << int(got.r) << "," << int(got.g) << "," << int(got.b) << "," << int(got.a);
    }
}

INSTANTIATE_FOR_EACH_RENDERER(EachRendererTest);

// Twice the 320 by 568 design size in each direction. The scene and its probe points stay in
// design units, so drawing and pixelAt both have to scale: a probe at 100, 100 lies near pixel
// 200, 200.
class RetinaTest : public EachRendererTest {
protected:
    int width() const override { return 640; }
    int height() const override { return 1136; }
};
INSTANTIATE_FOR_EACH_RENDERER(RetinaTest);

TEST_P(RetinaTest, SceneStretchesOntoALargerOutput) {
    show(testscene::build());
    engine::Image shot = m_host->screenshot();
    ASSERT_EQ(shot.width, 640);
    for (const auto& p : testscene::probes()) EXPECT_TRUE(near(pixelAt(shot, p.at), p.expected, 3)) << p.what;
}

TEST_P(EachRendererTest, RenderTextureSaveRoundTripsThroughPngWithAndWithoutAlpha) {
    auto scene = testscene::build();
    show(scene);
    auto rt = engine::RenderTexture::create(320, 568);
    ASSERT_TRUE(rt);
    EXPECT_EQ(rt->getPixelWidth(), 320);
    rt->begin();
    rt->draw(*scene);
    rt->end();
    // The bare name lands in the writable folder, which is why the file is read back through
    // m_data below.
    ASSERT_TRUE(rt->saveToFile("with_alpha.png", true));
    ASSERT_TRUE(rt->saveToFile("without_alpha.png", false));

    engine::Image withAlpha = engine::Image::fromFile(m_data.file("with_alpha.png"));
    engine::Image opaque = engine::Image::fromFile(m_data.file("without_alpha.png"));
    ASSERT_EQ(withAlpha.width, 320);
    ASSERT_EQ(opaque.height, 568);
    // The PNG header says which kind was written: colour type 6 is RGBA, 2 is RGB.
    EXPECT_EQ(readPngHeader(m_data.file("with_alpha.png")).colourType, 6);
    EXPECT_EQ(readPngHeader(m_data.file("without_alpha.png")).colourType, 2);

    // Right way up, and the same as the screen where the screen is opaque.
    for (const auto& p : testscene::probes()) {
        // These probes expect colours already mixed with the black screen. The capture starts out
        // transparent, so the same drawing there holds the unmixed colour and its own alpha.
        if (std::string(p.what).find("alpha over black") != std::string::npos) continue;
        if (std::string(p.what).find("opacity") != std::string::npos) continue;
        if (p.expected == engine::Color4B{0, 0, 0, 255}) {
            EXPECT_EQ(pixelAt(withAlpha, p.at).a, 0) << p.what << ": nothing drawn there stays transparent";
            continue;
        }
        EXPECT_TRUE(near(pixelAt(withAlpha, p.at), p.expected, 3)) << p.what;
        EXPECT_TRUE(near(pixelAt(opaque, p.at), p.expected, 3)) << p.what;
    }
    // Half-transparent red over nothing keeps its own colour and its alpha (straight alpha).
    EXPECT_TRUE(near(pixelAt(withAlpha, {160, 300}), {255, 0, 0, 128}, 3));
    // White shows the difference best: straight alpha stores 255 with alpha 128, whereas
    // premultiplied colour would read 128 in each channel.
    EXPECT_TRUE(near(pixelAt(withAlpha, {160, 400}), {255, 255, 255, 128}, 3));
    // Without alpha the same pixel is what the screen shows over black.
    EXPECT_TRUE(near(pixelAt(opaque, {160, 300}), {128, 0, 0, 255}, 3));
    EXPECT_TRUE(near(pixelAt(opaque, {300, 50}), {0, 0, 0, 255}, 0));
}

TEST_P(EachRendererTest, SavedCaptureLoadsBackAsASpriteOfItsOwnSize) {
    auto scene = testscene::build();
    show(scene);
    auto rt = engine::RenderTexture::create(320, 568);
    rt->begin();
    rt->draw(*scene);
    rt->end();
    const std::string path = m_data.file("Image_Save.png");
    ASSERT_TRUE(rt->newImage().saveToFile(path, true));
    // Emptying the cache first makes the sprite take its picture from the saved file.
    engine::Director::instance().getTextureCache().removeAll();
    auto photo = engine::Sprite::create(path);
    EXPECT_EQ(photo->getContentSize(), (engine::Size{320, 568}));
}

TEST_P(EachRendererTest, RenderTextureInTheMiddleOfAFrameLeavesTheFrameAlone) {
    auto scene = testscene::build();
    show(scene);
    const engine::Image before = m_host->screenshot();
    auto rt = engine::RenderTexture::create(100, 100);
    rt->beginWithClear({0, 255, 0, 255});
    rt->end();
    EXPECT_TRUE(near(rt->newImage().pixel(50, 50), {0, 255, 0, 255}, 0));
    // The exact comparison after this frame also catches a render target, viewport or clear colour
    // left behind by the capture, since each could show in the next frame.
    m_host->frame(1.0 / 60);
    EXPECT_EQ(m_host->screenshot().rgba, before.rgba);
}

TEST_P(EachRendererTest, MissingOrBrokenPictureLogsOneLineAndPlayGoesOn) {
    writeFile(m_assets.file("broken.png"), "not a picture at all");
    auto scene = testscene::build();
    // Cleared before the sprites are added, so that lines logged while loading count too. The
    // frames after that must add none: a failed picture is reported once, not on each draw.
    engine::clearLog();
    auto* missing = testscene::add(*scene, "no_such_picture.png", {100, 100});
    auto* broken = testscene::add(*scene, "broken.png", {200, 100});
    EXPECT_EQ(missing->getContentSize(), (engine::Size{0, 0}));
    EXPECT_EQ(broken->getContentSize(), (engine::Size{0, 0}));
    show(scene);
    m_host->frame(1.0 / 60);
    size_t missingLines = 0, brokenLines = 0;
    for (const std::string& line : engine::logLines()) {
        missingLines += line.find("no_such_picture.png") != std::string::npos;
        brokenLines += line.find("broken.png") != std::string::npos;
    }
    EXPECT_EQ(missingLines, 1u);
    EXPECT_EQ(brokenLines, 1u);
    engine::Image shot = m_host->screenshot();
    for (const auto& p : testscene::probes()) EXPECT_TRUE(near(pixelAt(shot, p.at), p.expected, 3)) << p.what;
}

TEST_P(EachRendererTest, EmptiedCacheReadsTheFileAgain) {
    auto& cache = engine::Director::instance().getTextureCache();
    // Holding on to first keeps its texture alive, so its address cannot be reused and the pointer
    // comparison below is meaningful.
    auto first = cache.addImage("white.png");
    ASSERT_TRUE(testscene::solid(40, 40, {0, 255, 0, 255}).saveToFile(m_assets.file("white.png")));
    EXPECT_EQ(cache.addImage("white.png").get(), first.get()) << "cached: the file is not read again";
    cache.removeAll();
    auto scene = engine::Scene::create();
    testscene::add(*scene, "white.png", {100, 100});
    show(scene);
    EXPECT_TRUE(near(pixelAt(m_host->screenshot(), {100, 100}), {0, 255, 0, 255}, 0));
}

TEST_P(EachRendererTest, APictureInMemoryLoadsAsATextureOfItsSize) {
    engine::Image image{3, 2, std::vector<std::uint8_t>(3 * 2 * 4, 200)};
    const std::vector<std::uint8_t> png = engine::encodePng(image, true);
    auto* loader = engine::Director::instance().getTextureCache().getLoader();
    ASSERT_NE(loader, nullptr);
    auto texture = loader->loadFromMemory(png, "embedded");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getPixelWidth(), 3);
    EXPECT_EQ(texture->getPixelHeight(), 2);
    EXPECT_NE(texture->getHandle(), nullptr);
    const std::vector<std::uint8_t> garbage = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    EXPECT_FALSE(loader->loadFromMemory(garbage, "garbage"));
}

// A capture shown again at once: the pixels become a texture with no file in between, and a lost
// drawing context rebuilds it from the pixels it keeps.
TEST_F(HeadlessTest, AnImageInMemoryBecomesATextureThatSurvivesADeviceReset) {
    auto* loader = engine::Director::instance().getTextureCache().getLoader();
    ASSERT_NE(loader, nullptr);
    EXPECT_FALSE(loader->loadFromImage(engine::Image{}, "empty"));
    auto texture = loader->loadFromImage(testscene::solid(40, 30, {0, 0, 255, 255}), "capture");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getPixelWidth(), 40);
    EXPECT_EQ(texture->getPixelHeight(), 30);
    EXPECT_EQ(texture->getName(), "capture");

    auto scene = engine::Scene::create();
    auto* sprite = scene->addChild(engine::Sprite::createWithTexture(texture));
    sprite->setPosition({100, 100});
    show(scene);
    EXPECT_TRUE(near(pixelAt(m_host->screenshot(), {100, 100}), {0, 0, 255, 255}, 0));
    // The name "capture" belongs to no file, so the blue can come back only from the pixels the
    // texture kept.
    m_host->reloadGraphics();
    EXPECT_TRUE(near(pixelAt(m_host->screenshot(), {100, 100}), {0, 0, 255, 255}, 0));
}

// SDL_Renderer's own device reset.
class SdlRendererTest : public HeadlessTest {
protected:
    // Replaces the default GL ES 2 with SDL_Renderer, which the cast to SdlTexture in the test
    // below depends on.
    void adjust(engine::HostOptions& o) override { o.sdlRenderer = true; }
};

TEST_F(SdlRendererTest, DeviceResetRebuildsEveryTextureAndTheSceneLooksTheSame) {
    show(testscene::build());
    const engine::Image before = m_host->screenshot();
    // Lose the GPU side of every cached picture, as a real device loss does.
    auto& cache = engine::Director::instance().getTextureCache();
    for (const char* name : {"quadrants.png", "white.png", "halfred.png"}) {
        auto* t = static_cast<engine::sdl::SdlTexture*>(cache.textureForKey(name).get());
        ASSERT_NE(t, nullptr) << name;
        SDL_DestroyTexture(t->sdlTexture());
        // SDL has just freed the handle, so the texture has to drop it; the reset must then create
        // a new one instead of using a dangling pointer.
        t->forget();
    }
    SDL_Event e{};
    e.type = SDL_RENDER_DEVICE_RESET;
    // SDL reports a reset device through this event, so queuing one takes the host down the same
    // path when the next frame picks it up.
    SDL_PushEvent(&e);
    engine::clearLog();
    m_host->frame(1.0 / 60);
    EXPECT_TRUE(engine::logContains("render device reset, 3 of 3 textures reloaded"));
    EXPECT_EQ(m_host->screenshot().rgba, before.rgba);
}

// Batches: one draw per run of quads sharing texture and blend; order is never changed.
// `white` and `quads` are textures of `renderer`'s device.
template <typename R>
void expectBatchesByRuns(R& renderer, const engine::Texture* white, const engine::Texture* quads) {
    engine::Vertex v[4] = {{{0, 0}, 0, 1, {}}, {{10, 0}, 1, 1, {}}, {{10, 10}, 1, 0, {}}, {{0, 10}, 0, 0, {}}};
    // A run ends when texture or blend changes, and no texture counts as a texture of its own. So
    // wqw needs three draws with two textures, wwaww splits at the additive quad into 2, 1 and 2,
    // and nnwn gives 2, 1 and 1.
    const struct {
        const char* sequence; // w = white, q = quadrants, a = white additive, n = no texture
        int draws;
    } cases[] = {
        {"wwww", 1}, {"wwqq", 2}, {"wqw", 3}, {"wwaww", 3}, {"nnwn", 3}, {"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.sequence << '"');
        renderer.beginFrame();
        for (const char* k = c.sequence; *k; ++k) {
            const engine::Texture* t = *k == 'q' ? quads : *k == 'n' ? nullptr : white;
            renderer.drawQuads(t, v, *k == 'a' ? engine::BlendFunc::additive() : engine::BlendFunc::alpha());
        }
        renderer.endFrame();
        // Both counters cover one frame: the renderer is reused for each case, yet each expects
        // its own numbers alone.
        EXPECT_EQ(renderer.drawCalls(), c.draws);
        EXPECT_EQ(renderer.quads(), int(std::string(c.sequence).size()));
    }
}

TEST_F(HeadlessTest, SdlRendererBatchesQuadsByRunsWithoutReordering) {
    SDL_Window* window = SDL_CreateWindow("batches", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr);
    auto device = std::make_shared<engine::sdl::Device>();
    device->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    ASSERT_NE(device->renderer, nullptr);
    {
        // The inner block ends the textures and the renderer before the SDL renderer they use is
        // destroyed. SDL_DestroyRenderer frees its textures too, so destroying one afterwards
        // would touch freed memory.
        auto white = engine::sdl::SdlTexture::fromFile(device, m_assets.file("white.png"), "white.png");
        auto quads = engine::sdl::SdlTexture::fromFile(device, m_assets.file("quadrants.png"), "quadrants.png");
        engine::sdl::SdlRenderer r(device, {320, 568});
        expectBatchesByRuns(r, white.get(), quads.get());
    }
    SDL_DestroyRenderer(device->renderer);
    // Cleared because device outlives this line and must not be left pointing at a freed renderer.
    device->renderer = nullptr;
    SDL_DestroyWindow(window);
}

TEST_F(HeadlessTest, Gles2RendererBatchesQuadsByRunsWithoutReordering) {
    // The host's context is current: a second device on it is as real as the host's own.
    auto device = std::make_shared<engine::gl::Device>();
    std::string missing;
    // The entry points are looked up at run time, with the host's context current; on failure
    // missing is printed with the assertion.
    ASSERT_TRUE(device->gl.load(&SDL_GL_GetProcAddress, missing)) << missing;
    ASSERT_TRUE(device->create());
    {
        auto white = engine::gl::GlTexture::fromFile(device, m_assets.file("white.png"), "white.png");
        auto quads = engine::gl::GlTexture::fromFile(device, m_assets.file("quadrants.png"), "quadrants.png");
        ASSERT_TRUE(white && quads);
        engine::gl::Gles2Renderer r(device, {320, 568});
        r.setOutput(0, 320, 568, {320, 568});
        expectBatchesByRuns(r, white.get(), quads.get());
        // GL calls do not return their errors; one stays recorded until it is asked for, so a
        // single query covers the batches just drawn.
        EXPECT_EQ(device->gl.GetError(), GLenum(GL_NO_ERROR));
    }
    // GL objects can be deleted only while their context is current, so this happens explicitly
    // here, after the textures are gone and before the host goes down.
    device->release();
}

class SoftwareFallbackTest : public HeadlessTest {
protected:
    void adjust(engine::HostOptions& o) override { o.softwareRenderer = true; }
};

TEST_F(SoftwareFallbackTest, DrawsTheSameSceneWithoutGl) {
    EXPECT_EQ(m_host->getRendererName(), "software");
    show(testscene::build());
    engine::Image shot = m_host->screenshot();
    for (const auto& p : testscene::probes()) {
        const engine::Color4B got = pixelAt(shot, p.at);
        EXPECT_TRUE(near(got, p.expected, 3))
            << p.what << ": got " << int(got.r) << "," << int(got.g) << "," << int(got.b) << "," << int(got.a);
    }
}

TEST_F(SoftwareFallbackTest, RefusedBlendModeLogsOnceAndStillDraws) {
    auto scene = engine::Scene::create();
    // An opaque white picture gives 255 under this mode and under plain alpha blending alike, so
    // the pixel checked below does not depend on which of the two is used after the refusal.
    testscene::add(*scene, "white.png", {100, 100})
        ->setBlendFunc({engine::BlendFunc::kOne, engine::BlendFunc::kOneMinusSrcAlpha});
    auto* blue = testscene::add(*scene, "white.png", {200, 100});
    blue->setColor({0, 0, 255});
    auto* glow = testscene::add(*scene, "white.png", {200, 100}); // additive still works after a refusal
    glow->setColor({255, 0, 0});
    glow->setBlendFunc(engine::BlendFunc::additive());
    engine::clearLog();
    show(scene);
    m_host->frame(1.0 / 60);
    size_t refused = 0;
    for (const std::string& line : engine::logLines()) refused += line.find("blend mode refused") != std::string::npos;
    EXPECT_EQ(refused, 1u);
    const engine::Image shot = m_host->screenshot();
    EXPECT_TRUE(near(pixelAt(shot, {100, 100}), {255, 255, 255, 255}, 3));
    // Red is added to the blue below it: 0 + 255, 0 + 0 and 255 + 0 give magenta, where alpha
    // blending would leave plain red.
    EXPECT_TRUE(near(pixelAt(shot, {200, 100}), {255, 0, 255, 255}, 3));
}

TEST_P(RetinaTest, RenderTextureTakesTheFramesPixelScaleOrAChosenOne) {
    auto scene = testscene::build();
    show(scene);
    auto sharp = engine::RenderTexture::create(320, 568);
    ASSERT_TRUE(sharp);
    EXPECT_EQ(sharp->getPixelWidth(), 640);
    EXPECT_EQ(sharp->getPixelHeight(), 1136);
    // The third argument sets the pixels per design unit, so 1.0 keeps 320 by 568 although the
    // frame itself runs at 2.
    auto small = engine::RenderTexture::create(320, 568, 1.0f);
    ASSERT_TRUE(small);
    small->begin();
    small->draw(*scene);
    small->end();
    const engine::Image img = small->newImage();
    ASSERT_EQ(img.width, 320);
    for (const auto& p : testscene::probes()) {
        // Only what is opaque on screen is the same in a capture over transparent.
        const std::string what = p.what;
        if (p.expected == engine::Color4B{0, 0, 0, 255} || what.find("opacity") != std::string::npos ||
            what.find("over black") != std::string::npos)
            continue;
        EXPECT_TRUE(near(pixelAt(img, p.at), p.expected, 3)) << p.what;
    }
}

TEST_F(HeadlessTest, Gles2ReloadRebuildsEveryTextureAndCaptureAndTheSceneLooksTheSame) {
    auto scene = testscene::build();
    show(scene);
    const engine::Image before = m_host->screenshot();
    // Made before the reload, so its GPU side has to be rebuilt with the rest. The log line still
    // speaks of 3 textures, so the capture is not part of that count.
    auto rt = engine::RenderTexture::create(320, 568);
    ASSERT_TRUE(rt);
    engine::clearLog();
    m_host->reloadGraphics();
    EXPECT_TRUE(engine::logContains("render device reset, 3 of 3 textures reloaded"));
    EXPECT_EQ(m_host->screenshot().rgba, before.rgba);
    // A capture made before is drawn into again.
    rt->begin();
    rt->draw(*scene);
    rt->end();
    EXPECT_TRUE(near(pixelAt(rt->newImage(), {50, 510}), {255, 0, 0, 255}, 3));
}

// The scene of the pixel tests with sprites at odd angles and scales over it, where edges and
// filtering show any difference in how the two renderers map quads onto pixels.
engine::RefPtr<engine::Scene> sceneWithOddAngles() {
    auto scene = testscene::build();
    // Place, angle and scale change with each step: the first sprite stands at 30, 240, turned 17
    // degrees at scale 0.6, the last at 283, 317, turned 336 degrees at scale 2.25. Odd i draws
    // quadrants.png, even i halfred.png.
    for (int i = 0; i < 12; ++i) {
        auto* s =
            testscene::add(*scene, i % 2 ? "quadrants.png" : "halfred.png", {30.0f + 23.0f * i, 240.0f + 7.0f * i});
        s->setRotation(17.0f + 29.0f * i);
        s->setScale(0.6f + 0.15f * i);
    }
    return scene;
}

TEST_F(HeadlessTest, Gles2RendererMatchesSdlRendererWithinTwoLevels) {
    const auto shoot = [this](bool sdl) {
        // The director is emptied while the old host still exists, then the host goes before its
        // successor is made. Assigning the new host alone would construct it first, with two hosts
        // alive at once.
        engine::Director::instance().reset();
        m_host.reset();
        engine::HostOptions o;
        o.applicationName = "engine-test";
        o.designSize = {320, 568};
        o.headless = true;
        o.pixelWidth = 640;
        o.pixelHeight = 1136;
        o.assetDir = m_assets.path();
        o.writableDir = m_data.path();
        o.sdlRenderer = sdl;
        m_host = std::make_unique<engine::Host>(o);
        show(sceneWithOddAngles());
        return m_host->screenshot();
    };
    const engine::Image gles2 = shoot(false), sdl = shoot(true);
    // The loop walks the width and height of gles2 for both pictures, so a smaller sdl image would
    // be read past its end.
    ASSERT_EQ(gles2.rgba.size(), sdl.rgba.size());
    int worst = 0;
    size_t differing = 0;
    for (int y = 0; y < gles2.height; ++y)
        for (int x = 0; x < gles2.width; ++x) {
            const int d = colourDistance(gles2.pixel(x, y), sdl.pixel(x, y));
            worst = std::max(worst, d);
            differing += d > 0;
        }
    std::printf("gles2 against SDL_Renderer: %zu of %d pixels differ, by at most %d\n", differing,
                gles2.width * gles2.height, worst);
    // The worst pixel decides, not an average, so one misplaced edge fails the test; how many
    // pixels differ is printed but not limited.
    EXPECT_LE(worst, 2);
}
