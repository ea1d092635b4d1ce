/*
 * Checks that the global handles to panels, particle helpers and the title's pop-up point to an
 * object while its screen lives and read null once it is gone. The tests play from launch through
 * the title to the phase chooser, and from there into a phase where one is needed. Handles are
 * looked at before, during and after a fade, because two screens exist at once while it runs.
 */
#include "GameHarness.h"
#include "GameState.h"
#include "LanguageSelection.h"
#include "Level_Screen.h"
#include "Main_Screen.h"
#include "ParticleSetup.h"
#include "SettingPanel.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace {

using PanelHandle = engine::WeakRef<SettingPanel>;

struct PhaseCase {
    const char* name;
    // A pointer to member: the chooser is a new object in each run, so the table names the
    // button's field and the test applies it to the live layer.
    engine::Sprite* Level_Screen::*button;
    double fade;
    // Points to the global handle itself and not to a copy, so it shows the handle's state at the
    // time of the check.
    PanelHandle* handle;
};

const std::array<PhaseCase, 4> kPhases{{
    {"SpaView", &Level_Screen::spaButton, 1.5, &spaSetting},
    {"Phase3_Make_Up", &Level_Screen::makeupButton, 1.5, &setting_makeup},
    {"Phase3_Dressup", &Level_Screen::dressupButton, 1.0, &DressUp_Setting},
    {"Phase4_HiddenObject", &Level_Screen::hiddenButton, 1.5, &hiddenObj_setting},
}};

// From launch to a phase chooser that takes touches.
void playToLevelScreen(GameHarness& game) {
    game.launchToTitle();
    game.tapNode(*game.layer<Main_Screen>()->playButton);
    // The fade to the chooser takes 1 s; the other 3.6 s let it begin to take touches.
    game.advance(1.0 + 3.6);
    ASSERT_EQ(game.screen(), "Level_Screen");
}

} // namespace

// Runs each way out with each phase, eight games in all, each with a harness of its own so that no
// handle carries over.
TEST(ScreenHandles, APhasesPanelReadsNullOnceThePhaseIsLeft) {
    struct Leave {
        const char* name;
        std::function<void(GameHarness&, SettingPanel&)> run;
    };
    const std::array<Leave, 2> ways{{
        {"back key", [](GameHarness& game, SettingPanel&) { game.back(); }},
        {"menu button",
         [](GameHarness& game, SettingPanel& panel) {
             game.tapNode(*panel.settingItem);
             // The panel needs this time to open before its menu button can be tapped.
             game.advance(0.75);
             game.tapNode(*panel.menuItem);
         }},
    }};
    for (const Leave& leave : ways) {
        for (const PhaseCase& phase : kPhases) {
            SCOPED_TRACE(std::string(phase.name) + ", " + leave.name);
            GameHarness game;
            playToLevelScreen(game);
            game.tapNode(*(game.layer<Level_Screen>()->*phase.button));
            // For a phase with a 1.5 s fade this makes 4.6 s; for the dress-up, with 1 s, it makes
            // 4.1 s.
            game.advance(phase.fade + 3.1); // the fade, then the phase's back key is on
            ASSERT_EQ(game.screen(), phase.name);
            SettingPanel* panel = phase.handle->get();
            ASSERT_NE(panel, nullptr);
            EXPECT_EQ(panel->getParent(), game.layer<ScreenLayer>());
            for (const PhaseCase& other : kPhases) {
                // Just one phase is alive, so the other three handles must be null.
                if (other.handle != phase.handle) {
                    EXPECT_EQ(*other.handle, nullptr) << other.name;
                }
            }

            leave.run(game, *panel);
            // The chooser takes over on the next frame, and the old phase is freed with its panel.
            game.frames(1);
            ASSERT_EQ(game.screen(), "Level_Screen");
            EXPECT_EQ(*phase.handle, nullptr);
        }
    }
}

TEST(ScreenHandles, TheParticleHelpersLiveAndDieWithTheirScreens) {
    GameHarness game;
    game.launchToTitle();
    auto* title = game.layer<Main_Screen>();
    ASSERT_NE(main_parti, nullptr);
    EXPECT_EQ(main_parti->getParent(), title);
    EXPECT_EQ(lvl_parti, nullptr);

    // The play button asks the title's helper for its sparkle while the fade keeps both screens.
    game.tapNode(*title->playButton);
    // Halfway through the 1 s fade both screens exist, so both handles are set. At 1.1 s the title
    // is gone.
    game.advance(0.5);
    EXPECT_NE(main_parti, nullptr) << "the title still runs under the fade";
    ASSERT_NE(lvl_parti, nullptr);
    game.advance(0.6);
    ASSERT_EQ(game.screen(), "Level_Screen");
    EXPECT_EQ(main_parti, nullptr);
    EXPECT_EQ(lvl_parti->getParent(), game.layer<Level_Screen>());

    game.advance(3.6);
    game.tapNode(*game.layer<Level_Screen>()->makeupButton);
    game.advance(1.6);
    ASSERT_EQ(game.screen(), "Phase3_Make_Up");
    EXPECT_EQ(lvl_parti, nullptr);
}

TEST(ScreenHandles, TheTitlesPopupReadsNullOnceItIsGone) {
    GameHarness game;
    game.launchToTitle();
    auto* title = game.layer<Main_Screen>();

    // The back key takes the pop-up out of the screen, which frees it.
    game.tapNode(*title->languageButton);
    ASSERT_NE(Multi, nullptr);
    EXPECT_EQ(Multi->getParent(), title);
    game.back();
    EXPECT_EQ(Multi, nullptr);
    EXPECT_FALSE(isOpenMultiLanguage);
    EXPECT_EQ(game.screen(), "Main_Screen");

    // Closed with its button it waits off the window in its screen, until the screen goes.
    game.tapNode(*title->languageButton);
    // Closing with the button moves the pop-up away without freeing it, so the handle stays set,
    // unlike after the back key above.
    game.tapNode(*Multi->closeButton);
    ASSERT_NE(Multi, nullptr);
    EXPECT_EQ(Multi->getParent(), title);
    game.back(); // with the pop-up closed: the title's own back key, which leaves nothing
    EXPECT_NE(Multi, nullptr);
    game.tapNode(*title->playButton);
    game.advance(1.1);
    ASSERT_EQ(game.screen(), "Level_Screen");
    EXPECT_EQ(Multi, nullptr);
}
