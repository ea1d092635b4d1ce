#include "GameHarness.h"
#include "GameState.h"
#include "ScreenLayer.h"
#include "SettingPanel.h"

#include <engine/layer.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

using ::testing::ElementsAre;

namespace {

constexpr engine::Color4B kBackdrop{0, 0, 255, 255};
constexpr engine::Color4B kControl{255, 0, 0, 255};

// A phase-like screen: a blue backdrop, a red control in the middle that a capture must leave
// out, and a settings panel on top. It notes the hook calls and what the control showed then.
class CaptureScreen : public ScreenLayer {
public:
    CaptureScreen() {
        addChild(engine::LayerColor::create(kBackdrop));
        control = addChild(engine::LayerColor::create(kControl, 100, 100));
        control->setPosition({110, 234}); // centred on the window
        panel = addChild(SettingPanel::create(), 1000);
    }
    void hideForCapture() override {
        calls.push_back(std::string("hide, panel ") + (panelShown() ? "shown" : "hidden"));
        control->setVisible(false);
    }
    void restoreAfterCapture() override {
        calls.push_back(std::string("restore, panel ") + (panelShown() ? "shown" : "hidden"));
        control->setVisible(true);
    }

    engine::Node* control = nullptr;
    SettingPanel* panel = nullptr;
    std::vector<std::string> calls;

private:
    bool panelShown() const { return panel->isVisible() && panel->shareItem->isVisible(); }
};

engine::Color4B centrePixel(const engine::Image& image) { return image.pixel(image.width / 2, image.height / 2); }

bool sameColour(engine::Color4B a, engine::Color4B b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

} // namespace

TEST(CaptureHook, TheScreenHidesAndRestoresAroundEveryAcceptedShare) {
    // The spa takes the whole scene, the other phases their own layer: both ask the screen.
    for (int view : {1, 2, 3, 4}) {
        SCOPED_TRACE(testing::Message() << "Runnnig_View " << view);
        GameHarness game;
        game.launch();
        auto scene = engine::Scene::create();
        auto* screen = scene->addChild(engine::makeRef<CaptureScreen>());
        engine::Director::instance().replaceScene(scene);
        game.frames(1);
        Runnnig_View = view;

        game.tapNode(*screen->panel->settingItem);
        game.advance(0.75);
        game.tapNode(*screen->panel->shareItem);
        game.advance(1.0);
        game.tapNode(*screen->panel->shareItem); // refused: within 3 s of the first
        EXPECT_THAT(screen->calls, ElementsAre("hide, panel hidden", "restore, panel hidden"));
        EXPECT_TRUE(screen->control->isVisible());
        EXPECT_TRUE(sameColour(centrePixel(game.screenshot()), kControl)) << "restored on the screen";

        const engine::Image capture = engine::Image::fromFile(game.writableDir() + "/Image_Save.png");
        ASSERT_FALSE(capture.empty());
        EXPECT_TRUE(sameColour(centrePixel(capture), kBackdrop)) << "left out of the picture";
    }
}
