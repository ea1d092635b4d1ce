// Writes a headless screenshot of the rich nodes for a look by eye: the princess (idle, at the
// title screen's place and scale), a sparkle burst and a scroll view of coloured tiles.
// Usage: rich_preview [out.png] [seconds] [animation]
#include "engine/director.h"
#include "engine/host.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/render_texture.h"
#include "engine/scene.h"
#include "engine/scroll_view.h"
#include "engine/skeleton_animation.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : "rich_preview.png";
    // Text that is not a number makes atof return 0, and the loop below then runs no frames before
    // the screenshot.
    const double seconds = argc > 2 ? std::atof(argv[2]) : 1.0;
    const std::string animation = argc > 3 ? argv[3] : "idle_Happy_full_EB";
    engine::HostOptions options;
    options.applicationName = "engine-bench";
    options.designSize = {320, 568};
    options.headless = true;
    options.realAudio = false;
    options.writableDir = (std::filesystem::temp_directory_path() / "glimmer-preview-data").string();
    engine::Host host(options);
    if (!host.isOk()) return 1;
    // Maps 768 x 1024 coordinates to the 320 x 568 design size, about 0.417 across and 0.555 up,
    // so the girl's (128, 159) lands near (53, 88). The two factors differ, which is why x and y
    // are scaled apart.
    const float posx = 320.0f / 768, posy = 568.0f / 1024;

    auto scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create({250, 230, 240, 255}));
    auto girl = engine::SkeletonAnimation::create("girl.json", "girl.atlas");
    girl->setAnimation(animation, true);
    girl->setPosition(128 * posx, 159 * posy);
    girl->setScaleX(0.5f * posx);
    girl->setScaleY(0.5f * posy);
    girl->setTimeScale(0.4f);
    scene->addChild(girl);

    auto sparkle = engine::ParticleSystem::create("ToolCompleteParticle.plist");
    sparkle->setScaleX(posx);
    sparkle->setScaleY(posy);
    sparkle->setPosition(230, 420);
    scene->addChild(sparkle, 10);
    sparkle->reset();

    auto view = engine::ScrollView::create({80, 200});
    view->setDirection(engine::ScrollDirection::Vertical);
    view->setContentSize({80, 500});
    // Ten tiles, 50 apart: the last starts at y = 455 and, 45 high, ends at 500, exactly the
    // content height. Red runs from 120 to 228 and blue from 240 down to 132, so both casts stay
    // within a byte. More tiles need a taller content size and a look at both ranges.
    for (int i = 0; i < 10; ++i) {
        auto tile = engine::LayerColor::create(
            {static_cast<std::uint8_t>(120 + 12 * i), 160, static_cast<std::uint8_t>(240 - 12 * i), 255}, 70, 45);
        tile->setPosition(5, 5 + 50.0f * static_cast<float>(i));
        view->getContainer()->addChild(tile);
    }
    view->setPosition(230, 40);
    view->setContentOffset({0, -120});
    scene->addChild(view);

    engine::Director::instance().runWithScene(scene);
    // The frame count is cut to a whole number: 1.0 gives 60 frames, 0.99 gives 59. The fixed step
    // makes the animation's progress independent of how fast the machine draws.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) host.frame(1.0 / 60);
    const engine::Image shot = host.screenshot();
    if (!shot.saveToFile(out)) return 1;
    std::printf("wrote %s (%d x %d)\n", out.c_str(), shot.width, shot.height);
    // Done while the host still exists, since the local host is destroyed when main returns.
    engine::Director::instance().reset();
    return 0;
}
