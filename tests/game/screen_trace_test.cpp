// A scripted play of each screen, traced (sounds, bridge calls, HTTP requests, scene changes, log
// lines) and compared with the hash stored in screen_traces.txt: any change of what a screen does
// fails here, intended or not. After an intended change, scripts/update-traces.sh stores the new
// hashes. A new screen is one more row of kScripts.

#include "GameHarness.h"
#include "GameState.h"
#include "LanguageSelection.h"
#include "Main_Screen.h"
#include "Phase3_Dressup.h"
#include "Phase3_Make_Up.h"
#include "Phase4_HiddenObject.h"
#include "PlayTrace.h"
#include "ScreenTimings.h"
#include "SpaPlay.h"
#include "files.h"
#include "photoShoot.h"
#include "platform/GoogleAnalyticsUrl.h"
#include "temp_dir.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct ScreenScript {
    const char* name;
    void (*reach)(GameHarness&); // untraced: gets the game to where the script starts
    void (*play)(GameHarness&);  // traced
};

void PrintTo(const ScreenScript& script, std::ostream* out) { *out << script.name; }

void nowhere(GameHarness&) {}
void toTitle(GameHarness& game) { game.launchToTitle(); }
void toLevel(GameHarness& game) { game.toLevelScreen(); }
void toDressUp(GameHarness& game) { game.enterPhase(Phase::DressUp); }
void toPhotoShoot(GameHarness& game) { game.enterPhotoShoot(); }

void playSplash(GameHarness& game) {
    game.launch();
    game.advance(0.5);
    game.tap(384, 512); // the splash ignores touches and the back key
    game.back();
    game.session().enterBackground(); // the time away does not count
    game.advance(1.0);
    game.session().enterForeground();
    game.advance(kSplashSeconds + kSettleSeconds);
}

void playTitleButtons(GameHarness& game) {
    auto* title = game.layer<Main_Screen>();
    ASSERT_NE(title, nullptr);
    game.tapNode(*title->titleSprite);
    game.tapNode(*title->titleSprite); // busy: ignored
    game.advance(2.5);
    game.tapNode(*title->cameraButton);
    game.advance(0.6);
    for (int round = 0; round < 2; ++round) {
        game.tapNode(*title->musicButton);
        game.tapNode(*title->effectsButton);
        game.advance(0.5);
    }
    game.back();
    game.advance(5.0); // a new expression of the princess
    game.tapNode(*title->playButton);
    game.advance(kTitleFadeSeconds + kSettleSeconds);
}

void playTitleLanguagePopup(GameHarness& game) {
    auto* title = game.layer<Main_Screen>();
    ASSERT_NE(title, nullptr);
    game.tapNode(*title->languageButton);
    game.back(); // closes it
    game.tapNode(*title->languageButton);
    ASSERT_NE(Multi, nullptr);
    game.tapNode(*title->playButton); // swallowed by the pop-up
    game.tapNode(*Multi->closeButton);
    game.tapNode(*title->languageButton);
    game.tapNode(*Multi->languageButtons[1]); // French: a new title screen
    game.advance(kTitleTouchesOnSeconds + kSettleSeconds);
}

void playLevelScreen(GameHarness& game) {
    auto* level = game.layer<Level_Screen>();
    ASSERT_NE(level, nullptr);
    game.tapNode(*level->languageButton);
    game.back(); // closes the pop-up
    game.tapNode(*level->backButton);
    game.advance(kLevelBackFadeSeconds + kTitleTouchesOnSeconds + kSettleSeconds);
    game.tapNode(*game.layer<Main_Screen>()->playButton);
    game.advance(kLevelTouchesOnSeconds + kSettleSeconds);
    game.tapNode(*game.layer<Level_Screen>()->languageButton);
    ASSERT_NE(Multi_level, nullptr);
    game.tapNode(*Multi_level->languageButtons[9]); // Hindi: back to the title
    game.advance(kTitleTouchesOnSeconds + kSettleSeconds);
    game.tapNode(*game.layer<Main_Screen>()->playButton);
    game.advance(kLevelBackKeyOnSeconds + kSettleSeconds);
    game.back(); // straight to the title
    game.advance(kSettleSeconds);
}

// Into the phase, round the settings panel (music, sound, share), back to the chooser with its
// menu button; in again and out with the back key.
template <Phase phase>
void playPhase(GameHarness& game) {
    const PhaseInfo& info = phaseInfo(phase);
    game.enterPhaseFromLevel(phase);
    SettingPanel* panel = info.panel->get();
    ASSERT_NE(panel, nullptr);
    game.tapNode(*panel->settingItem);
    game.advance(kPanelOpenSeconds + kSettleSeconds);
    for (int round = 0; round < 2; ++round) {
        game.tapNode(*panel->musicItem);
        game.tapNode(*panel->soundItem);
        game.advance(0.5);
    }
    game.tapNode(*panel->shareItem);
    game.advance(kShareGuardSeconds + kSettleSeconds);
    game.tapNode(*panel->settingItem);
    game.advance(kPanelCloseSeconds + kSettleSeconds);
    game.tapNode(*panel->settingItem);
    game.advance(kPanelOpenSeconds + kSettleSeconds);
    game.tapNode(*panel->menuItem);
    game.advance(kLevelTouchesOnSeconds + kSettleSeconds);

    game.enterPhaseFromLevel(phase);
    game.advance(info.backKeyOnSeconds);
    game.back();
    game.advance(kSettleSeconds);
}

// The whole spa, every job in page order, to its celebration; then back to the chooser.
void playSpaJobs(GameHarness& game) {
    game.enterPhaseFromLevel(Phase::Spa);
    auto* spa = game.layer<SpaView>();
    ASSERT_NE(spa, nullptr);
    SpaPlay child(game, *spa);
    using J = SpaJob;
    for (SpaJob job : {J::BlueMask, J::PinkMask, J::YellowMask, J::Eyebrows, J::Pimples, J::PadsOn, J::PadsOff,
                       J::Towel5, J::Steam, J::Towel6})
        child.doJob(job);
    game.advance(2.0);
    game.back();
    game.advance(kSettleSeconds);
}

// The make-up table played through: a thumbnail of every category, one taken off again, four
// hair styles in a row for a compliment, the sixth use opening the panel, then the back key.
void playMakeUpTable(GameHarness& game) {
    game.enterPhaseFromLevel(Phase::MakeUp);
    auto* makeUp = game.layer<Phase3_Make_Up>();
    ASSERT_NE(makeUp, nullptr);
    const auto tapItem = [&game](const std::vector<engine::MenuItemImage*>& items, std::size_t index) {
        game.tapNode(*items.at(index));
        game.advance(0.75);
    };
    const auto open = [&game](const engine::Node& button) {
        game.tapNode(button);
        game.advance(1.2);
    };
    const auto nextPage = [&game, makeUp] {
        game.tapNode(*makeUp->nextItem);
        game.advance(0.6);
    };
    tapItem(makeUp->hairItems, 5); // the hair list is in the tray from the start
    open(*makeUp->combButton);
    game.advance(1.0); // the hair line ends
    for (std::size_t i : {4, 6, 7, 4}) tapItem(makeUp->hairItems, i);
    open(*makeUp->eyeColorButton);
    tapItem(makeUp->eyeColorItems, 3);
    tapItem(makeUp->eyeColorItems, 3); // off again
    nextPage();
    open(*makeUp->lipsButton);
    tapItem(makeUp->lipsItems, 3);
    open(*makeUp->eyeLashButton);
    tapItem(makeUp->eyeLashItems, 3);
    nextPage();
    open(*makeUp->eyeShadowButton);
    tapItem(makeUp->eyeShadowItems, 6);
    open(*makeUp->blushButton);
    tapItem(makeUp->blushItems, 5); // the sixth use
    game.advance(1.5);
    game.back();
    game.advance(kSettleSeconds);
}

// The wardrobe from head to toe: dresses on both pages, on and off, a hair style, accessories and
// necklaces, shoes off and on, the eyes after the finger, then done and on to the photo shoot.
void playDressUpWardrobe(GameHarness& game) {
    game.enterPhaseFromLevel(Phase::DressUp);
    auto* d = game.layer<Phase3_Dressup>();
    ASSERT_NE(d, nullptr);
    game.advance(kDressUpBackKeyOnSeconds);
    game.tapNode(*d->dressItems1[1]);
    game.tapNode(*d->dressItems1[1]);
    game.tapNode(*d->dressNextButton);
    game.tapNode(*d->dressItems2[0]);
    game.advance(1.5);
    game.tapNode(*d->dressPreButton);
    game.tapNode(*d->dressItems1[0]);
    game.tapNode(*d->hairButton);
    for (int item : {2, 2, 4}) game.tapNode(*d->hairItems[static_cast<std::size_t>(item)]);
    game.advance(1.5);
    game.tapNode(*d->accessoriesButton);
    for (int item : {0, 1, 2, 2, 3, 7, 4, 5, 5, 6}) {
        game.tapNode(*d->accessoryItems[static_cast<std::size_t>(item)]);
        game.advance(0.5);
    }
    game.tapNode(*d->shoesButton);
    for (int item : {2, 2, 2, 4}) game.tapNode(*d->shoesItems[static_cast<std::size_t>(item)]);
    game.touchDown(600, 600);
    game.touchMove(650, 800);
    game.touchMove(650, 200);
    game.touchUp(650, 200);
    game.advance(4.0); // she blinks; the done button pulses
    game.tapNode(*d->doneButton);
    game.advance(kDressUpDoneSeconds + kRoundFadeSeconds + kSettleSeconds);
}

// The whole search: a miss, the ten objects (one tapped again in flight, two found together), the
// eyes following a finger, the celebration and the round fade back to the chooser.
void playHiddenObjectSearch(GameHarness& game) {
    game.enterPhaseFromLevel(Phase::HiddenObject);
    auto* room = game.layer<Phase4_HiddenObject>();
    ASSERT_NE(room, nullptr);
    game.tap(384, 300); // the rug: nothing there
    game.touchDown(300, 600);
    game.touchMove(200, 700);
    game.touchMove(200, 200);
    game.touchUp(200, 200);
    game.frames(1);
    for (int n = 1; n <= Phase4_HiddenObject::kObjects; ++n) {
        game.tapNode(*room->objectSprites[n - 1]);
        if (n == 4) game.tapNode(*room->objectSprites[n - 1]); // in flight: nothing more
        game.advance(n == 6 ? 0.2 : 1.0);
    }
    game.tap(384, 300); // all found: no second celebration
    game.advance(3.5 + 1.0 + kSettleSeconds);
}

void playPhotoShoot(GameHarness& game) {
    auto* dressUp = game.layer<Phase3_Dressup>();
    ASSERT_NE(dressUp, nullptr);
    game.tapNode(*dressUp->doneButton);
    game.advance(kDressUpDoneSeconds + kRoundFadeSeconds + kSettleSeconds);
    auto* shoot = game.layer<photoShoot>();
    ASSERT_NE(shoot, nullptr);
    game.back(); // not yet
    game.advance(kPhotoShootBackKeyOnSeconds);
    game.tapNode(*shoot->menuItem);
    game.advance(kSettleSeconds);
}

// Pictures: the camera (a tap beside it, one while it rests), the print and the compliment, a share
// during the print and one refused, the menu button held, a second picture, the back key.
void playPhotoShootCamera(GameHarness& game) {
    auto* shoot = game.layer<photoShoot>();
    ASSERT_NE(shoot, nullptr);
    game.tap(260, 381); // beside the camera
    game.tapNode(*shoot->cameraHotspot);
    game.advance(1.0);
    game.tapNode(*shoot->cameraHotspot); // resting
    game.tapNode(*shoot->shareItem);
    game.tapNode(*shoot->menuItem);  // held while sharing
    game.tapNode(*shoot->shareItem); // refused
    game.advance(7.0);
    game.tapNode(*shoot->cameraHotspot);
    game.advance(3.0);
    game.back();
    game.advance(kSettleSeconds);
}

const ScreenScript kScripts[] = {
    {"Splash", nowhere, playSplash},
    {"TitleButtons", toTitle, playTitleButtons},
    {"TitleLanguagePopup", toTitle, playTitleLanguagePopup},
    {"LevelScreen", toLevel, playLevelScreen},
    {"Spa", toLevel, playPhase<Phase::Spa>},
    {"SpaJobs", toLevel, playSpaJobs},
    {"MakeUp", toLevel, playPhase<Phase::MakeUp>},
    {"MakeUpTable", toLevel, playMakeUpTable},
    {"DressUp", toLevel, playPhase<Phase::DressUp>},
    {"DressUpWardrobe", toLevel, playDressUpWardrobe},
    {"HiddenObject", toLevel, playPhase<Phase::HiddenObject>},
    {"HiddenObjectSearch", toLevel, playHiddenObjectSearch},
    {"PhotoShoot", toDressUp, playPhotoShoot},
    {"PhotoShootCamera", toPhotoShoot, playPhotoShootCamera},
};

class ScreenTrace : public testing::TestWithParam<ScreenScript> {
protected:
    // Hits are recorded, never sent: the host only makes them part of the trace.
    void SetUp() override {
        m_analytics = analyticsConfig();
        analyticsConfig() = {"stats.invalid", "UA-TRACE-1", "org.example.glimmer"};
    }
    void TearDown() override { analyticsConfig() = m_analytics; }

private:
    AnalyticsConfig m_analytics;
};

} // namespace

TEST_P(ScreenTrace, MatchesItsStoredHash) {
    const ScreenScript& script = GetParam();
    GameHarness game;
    script.reach(game);
    ASSERT_FALSE(HasFailure()) << "could not reach the start of " << script.name;
    game.startTrace();
    script.play(game);
    ASSERT_FALSE(HasFatalFailure());
    expectTraceUnchanged(script.name, game.trace(), GLIMMER_TRACE_HASHES, GLIMMER_TRACE_DIR);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenTrace, testing::ValuesIn(kScripts),
                         [](const testing::TestParamInfo<ScreenScript>& param) { return param.param.name; });

// The guard itself: a changed or unknown trace fails and names the file holding it; the update
// mode stores the hash, keeping the other entries.
TEST(ScreenTraceGuard, FailsOnAChangeAndStoresOnlyWhenAskedTo) {
    if (std::getenv("GLIMMER_UPDATE_TRACES")) GTEST_SKIP() << "the hashes are being updated";
    const TempDir dir;
    const std::string hashes = dir.file("hashes.txt");
    writeFile(hashes, "# header\nOther 0123456789abcdef\nTitle " + traceHash("1 scene Main_Screen\n") + "\n");

    expectTraceUnchanged("Title", "1 scene Main_Screen\n", hashes, dir.path());
    EXPECT_NONFATAL_FAILURE(expectTraceUnchanged("Title", "1 scene Level_Screen\n", hashes, dir.path()),
                            dir.file("Title.txt"));
    EXPECT_EQ(readFile(dir.file("Title.txt")), "1 scene Level_Screen\n");
    EXPECT_EQ(readFile(dir.file("Title.matched.txt")), "1 scene Main_Screen\n");
    EXPECT_NONFATAL_FAILURE(expectTraceUnchanged("Splash", "0 scene SplashScreen\n", hashes, dir.path()),
                            "no stored trace hash for Splash");

    ::setenv("GLIMMER_UPDATE_TRACES", "1", 1);
    expectTraceUnchanged("Title", "1 scene Level_Screen\n", hashes, dir.path());
    ::unsetenv("GLIMMER_UPDATE_TRACES");
    expectTraceUnchanged("Title", "1 scene Level_Screen\n", hashes, dir.path());
    EXPECT_EQ(readFile(hashes),
              "# header\nOther 0123456789abcdef\nTitle " + traceHash("1 scene Level_Screen\n") + "\n");
}
