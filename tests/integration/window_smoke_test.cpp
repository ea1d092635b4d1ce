// Opens a real window (under Xvfb on machines without a screen), draws the test scene and checks
// its screenshot against the headless picture of the same scene.
#include "engine/director.h"
#include "engine/host.h"
#include "pin_libraries.h"
#include "pixels.h"
#include "temp_dir.h"
#include "test_scene.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

engine::Image draw(bool headless, const TempDir& assets, const TempDir& data, std::string* rendererName = nullptr) {
    engine::Director::instance().reset();
    engine::HostOptions o;
    o.applicationName = "engine-test";
    o.designSize = {320, 568};
    o.headless = headless;
    o.pixelWidth = 320;
    o.pixelHeight = 568;
    o.vsync = false;
    o.realAudio = false;
    o.assetDir = assets.path();
    o.writableDir = data.path();
    engine::Host host(o);
    if (!host.isOk()) return {};
    pinLoadedLibraries();
    if (rendererName) *rendererName = host.getRendererName();
    engine::Director::instance().runWithScene(testscene::build());
    for (int i = 0; i < 3; ++i) host.frame(1.0 / 60); // let the window map and settle
    engine::Image shot = host.screenshot();
    engine::Director::instance().reset();
    return shot;
}

} // namespace

TEST(WindowSmoke, WindowShowsTheSamePictureAsHeadless) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY and no xvfb-run: the window smoke test needs an X server";
    TempDir assets, data;
    ASSERT_TRUE(testscene::writePictures(assets.path()));
    const engine::Image headless = draw(true, assets, data);
    ASSERT_FALSE(headless.empty());
    std::string renderer;
    const engine::Image window = draw(false, assets, data, &renderer);
    ASSERT_FALSE(window.empty()) << "no window could be opened on " << std::getenv("DISPLAY");
    ASSERT_EQ(window.width, headless.width);
    ASSERT_EQ(window.height, headless.height);

    for (const auto& p : testscene::probes())
        EXPECT_TRUE(near(pixelAt(window, p.at), p.expected, 3)) << p.what << " (" << renderer << ")";

    // Renderers may rasterise edges a little differently: allow a few off pixels, none far off.
    size_t off = 0;
    int worst = 0;
    for (size_t i = 0; i < window.rgba.size(); ++i) {
        const int d = std::abs(int(window.rgba[i]) - int(headless.rgba[i]));
        worst = std::max(worst, d);
        off += d > 8;
    }
    EXPECT_LT(off, window.rgba.size() / 200) << "worst channel difference " << worst;
}

// Offscreen surfaces keep their first size, so resizing is checked on the real window.
TEST(WindowSmoke, ResizedWindowStillShowsTheWholeSceneExactFit) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY and no xvfb-run: the window smoke test needs an X server";
    TempDir assets, data;
    ASSERT_TRUE(testscene::writePictures(assets.path()));
    engine::Director::instance().reset();
    engine::HostOptions o;
    o.applicationName = "engine-test";
    o.designSize = {320, 568};
    o.pixelWidth = 320;
    o.pixelHeight = 568;
    o.vsync = false;
    o.realAudio = false;
    o.assetDir = assets.path();
    o.writableDir = data.path();
    engine::Host host(o);
    ASSERT_TRUE(host.isOk());
    pinLoadedLibraries();
    engine::Director::instance().runWithScene(testscene::build());
    host.frame(1.0 / 60);
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 480, 600); // wider and squatter than the design: each axis on its own
    for (int i = 0; i < 20 && host.getPixelWidth() != 480; ++i) {
        SDL_Delay(10);
        host.frame(1.0 / 60);
    }
    ASSERT_EQ(host.getPixelWidth(), 480);
    ASSERT_EQ(host.getPixelHeight(), 600);
    const engine::Image shot = host.screenshot();
    for (const auto& p : testscene::probes()) EXPECT_TRUE(near(pixelAt(shot, p.at), p.expected, 3)) << p.what;
    EXPECT_EQ(engine::Director::instance().getWinSize(), (engine::Size{320, 568}));
    engine::Director::instance().reset();
}

int main(int argc, char** argv) {
    // Without a display, run again under a virtual one when xvfb-run is there (not just to list
    // the tests: the build lists them and must not depend on an X server starting).
    bool listing = false;
    for (int i = 1; i < argc; ++i) listing |= std::string(argv[i]).rfind("--gtest_list_tests", 0) == 0;
    if (!listing && !std::getenv("DISPLAY") && !std::getenv("GLIMMER_SMOKE_REEXEC") &&
        std::system("command -v xvfb-run >/dev/null 2>&1") == 0) {
        setenv("GLIMMER_SMOKE_REEXEC", "1", 1);
        std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-s"),
                                   const_cast<char*>("-screen 0 1280x1024x24")};
        for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
        args.push_back(nullptr);
        execvp("xvfb-run", args.data());
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
