/*
 * Drives the settings panel of the game's phases through simulated taps and frames, and checks the
 * row of one settings button and four buttons folded behind it. A test usually enters a phase,
 * takes that phase's panel, opens it, clears the recorded calls and then taps, so that the records
 * hold just what the tap under test caused. Panel state is the global Menu_Open_Close, 1 when
 * folded and 2 when open, and the two sound switches are the globals sound_flag and sound_flag_bg;
 * all three carry over from one panel to the next. Timings are probed shortly before and after
 * each expected moment, so a changed delay in the panel's animation breaks the tests that step
 * through it.
 */
#include "GameHarness.h"
#include "GameState.h"
#include "Level_Screen.h"
#include "Main_Screen.h"
#include "Phase3_Dressup.h"
#include "Phase3_Make_Up.h"
#include "ScreenMetrics.h"
#include "ScreenTimings.h"
#include "SettingPanel.h"
#include "counting.h"
#include "pixels.h"
#include "png_header.h"

#include <engine/sprite.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

namespace {

// The phase's settings panel, once the phase answers touches.
SettingPanel* enterPhase(GameHarness& game, Phase phase) {
    game.enterPhase(phase);
    return phaseInfo(phase).panel->get();
}

// For a game that already stands at the chooser with its touches on. The panel has to be fetched
// again after each entry, because a pointer from an earlier phase belongs to a scene that has been
// left.
SettingPanel* enterFromLevel(GameHarness& game, Phase phase) {
    game.enterPhaseFromLevel(phase);
    return phaseInfo(phase).panel->get();
}

// Opens the panel and waits for the last button to arrive.
void openPanel(GameHarness& game, SettingPanel& panel) {
    game.tapNode(*panel.settingItem);
    // The extra 0.05 s is three frames at 60 per second, so the last button has settled before a
    // test taps it. A failed assertion below returns from this helper only; the calling test
    // carries on.
    game.advance(kPanelOpenSeconds + 0.05);
    ASSERT_EQ(Menu_Open_Close, 2);
}

// Just the four that fold away. The settings button stays on screen in both states and is checked
// separately.
std::array<engine::MenuItemImage*, 4> hiddenItems(const SettingPanel& p) {
    return {p.menuItem, p.musicItem, p.soundItem, p.shareItem};
}

// Each button sits in a menu of its own, and touches are switched on that menu, not on the button.
// Scale and touch state can therefore disagree, which is why the tests check both.
std::array<engine::Menu*, 4> hiddenHolders(const SettingPanel& p) {
    return {p.menuHolder, p.musicHolder, p.soundHolder, p.shareHolder};
}

bool touchesOn(const SettingPanel& p) {
    const auto holders = hiddenHolders(p);
    return std::all_of(holders.begin(), holders.end(), [](engine::Menu* h) { return h->isTouchEnabled(); });
}

// Not the opposite of touchesOn: with some holders on and some off both return false, so a
// half-switched row fails whichever of the two a test expects.
bool touchesOff(const SettingPanel& p) {
    const auto holders = hiddenHolders(p);
    return std::none_of(holders.begin(), holders.end(), [](engine::Menu* h) { return h->isTouchEnabled(); });
}

// The pixel of an image under a design point.
engine::Color4B designPixel(const engine::Image& image, float designX, float designY) {
    // Passing the design size lets the same design point be looked up in a capture or a screenshot
    // whatever its pixel size.
    return pixelAt(image, {designX, designY}, kDesignWidth, kDesignHeight);
}

// Design x of each button of the row, all at height 950.
constexpr std::array<float, 5> kButtonX{90, 205, 320, 435, 550};

} // namespace

TEST(SettingPanel, StartsFoldedWithTheFourButtonsOutOfReach) {
    GameHarness game;
    SettingPanel* panel = enterPhase(game, Phase::MakeUp);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Menu_Open_Close, 1);
    EXPECT_FLOAT_EQ(panel->settingItem->getScale(), meanScale(0.8f));
    EXPECT_TRUE(panel->settingHolder->isTouchEnabled());
    // Folded means a scale of exactly zero, not invisible; visibility is used separately, by
    // SettingHide and SettingShow.
    for (auto* item : hiddenItems(*panel)) EXPECT_EQ(item->getScale(), 0.0f);
    EXPECT_TRUE(touchesOff(*panel));

    const std::array<engine::Menu*, 5> row{panel->settingHolder, panel->menuHolder, panel->musicHolder,
                                           panel->soundHolder, panel->shareHolder};
    // The holders carry the positions of the row, so the place is checked on them and not on the
    // buttons inside.
    for (size_t i = 0; i < row.size(); ++i) EXPECT_EQ(row[i]->getPosition(), designPoint(kButtonX[i], 950)) << i;

    // Even at full size the menu button would not answer while its holder takes no touches.
    panel->menuItem->setScale(meanScale(0.8f));
    // Clearing first matters: showMore() is the bridge call made on returning to the chooser, and
    // one recorded earlier would fail the check below.
    game.clearRecords();
    game.tapNode(*panel->menuItem);
    game.frames(2);
    EXPECT_EQ(game.screen(), "Phase3_Make_Up");
    EXPECT_TRUE(game.effects().empty());
    EXPECT_THAT(game.bridgeCalls(), Not(Contains("showMore()")));
}

TEST(SettingPanel, OpeningStaggersTheButtonsAndTakesTouchesAtOnce) {
    GameHarness game;
    SettingPanel* panel = enterPhase(game, Phase::MakeUp);
    game.clearRecords();
    game.tapNode(*panel->settingItem); // fires on release, in the tap's last frame
    EXPECT_EQ(Menu_Open_Close, 2);
    // Touches come on with the tap itself, while the buttons still have zero scale. Closing
    // differs: there the touches go off one frame later.
    EXPECT_TRUE(touchesOn(*panel)) << "before the first step of the animation";
    EXPECT_THAT(game.effects(), ElementsAre("other button.mp3"));

    struct Case {
        engine::MenuItemImage* item;
        double delay;
    };
    // The buttons start 0.1 s apart from left to right, so the order of the rows matters as well
    // as the delays.
    const std::array<Case, 4> cases{Case{panel->menuItem, 0.1}, Case{panel->musicItem, 0.2},
                                    Case{panel->soundItem, 0.3}, Case{panel->shareItem, 0.4}};
    // Seconds since the tap. Each round looks 0.05 s before and 0.05 s after the button's delay:
    // for 0.1 it checks at 0.05 and 0.15. The next round, for 0.2, needs its first check at 0.15
    // too, so its first advance is practically zero.
    double now = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "the button after " << c.delay << " s");
        game.advance(c.delay - 0.05 - now);
        now = c.delay - 0.05;
        EXPECT_EQ(c.item->getScale(), 0.0f) << "still waiting at " << now;
        // True in the first round only, at 0.05 s. The settings button has no delay of its own
        // when opening, so it must already be off its resting scale.
        if (c.delay == 0.1) {
            EXPECT_NE(panel->settingItem->getScaleX(), meanScale(0.8f)) << "squashing at once";
        }
        game.advance(0.1);
        now += 0.1;
        EXPECT_GT(c.item->getScaleX(), 0.0f) << "started by " << now;
    }
    // The loop ends at 0.45 s, so this advances 0.27 s, to 0.72 s, just past the 0.7 s the whole
    // opening takes. Both axes are compared below, as a button left squashed in one direction
    // would otherwise pass.
    game.advance(0.7 - now + 0.02);
    EXPECT_FLOAT_EQ(panel->settingItem->getScaleX(), meanScale(0.8f));
    for (auto* item : hiddenItems(*panel)) {
        EXPECT_FLOAT_EQ(item->getScaleX(), meanScale(0.8f));
        EXPECT_FLOAT_EQ(item->getScaleY(), meanScale(0.8f));
    }
}

TEST(SettingPanel, ClosingFoldsInReverseAndDropsTouchesOnTheNextFrame) {
    GameHarness game;
    SettingPanel* panel = enterPhase(game, Phase::MakeUp);
    openPanel(game, *panel);
    game.clearRecords();
    game.tapNode(*panel->settingItem);
    EXPECT_EQ(Menu_Open_Close, 1);
    EXPECT_THAT(game.effects(), ElementsAre("other button.mp3"));
    // Still on straight after the tap, although the state is already 1. The single frame that
    // follows switches them off.
    EXPECT_TRUE(touchesOn(*panel)) << "until the next frame";
    game.frames(1);
    EXPECT_TRUE(touchesOff(*panel));

    struct Case {
        engine::MenuItemImage* item;
        double delay;
    };
    // The reverse of the opening order, with the settings button last: here it waits 0.5 s, while
    // on opening it moves at once.
    const std::array<Case, 5> cases{Case{panel->shareItem, 0.1}, Case{panel->soundItem, 0.2},
                                    Case{panel->musicItem, 0.3}, Case{panel->menuItem, 0.4},
                                    Case{panel->settingItem, 0.5}};
    // One frame has already run since the tap, for the touch check above, so the clock starts at
    // 1/60 s and the first advance is about 0.033 s.
    double now = 1.0 / 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "the button after " << c.delay << " s");
        game.advance(c.delay - 0.05 - now);
        now = c.delay - 0.05;
        EXPECT_FLOAT_EQ(c.item->getScaleX(), meanScale(0.8f)) << "still open at " << now;
        game.advance(0.1);
        now += 0.1;
        EXPECT_NE(c.item->getScaleX(), meanScale(0.8f)) << "folding by " << now;
    }
    // From 0.55 s to 0.82 s, just past the 0.8 s the closing takes. The settings button ends at
    // its resting scale and not at zero, since it is needed to open the panel again.
    game.advance(0.8 - now + 0.02);
    for (auto* item : hiddenItems(*panel)) EXPECT_EQ(item->getScale(), 0.0f);
    EXPECT_FLOAT_EQ(panel->settingItem->getScaleX(), meanScale(0.8f));
    EXPECT_FLOAT_EQ(panel->settingItem->getScaleY(), meanScale(0.8f));
}

TEST(SettingPanel, TheSettingsButtonWaitsForItsOwnAnimation) {
    GameHarness game;
    SettingPanel* panel = enterPhase(game, Phase::MakeUp);
    game.clearRecords();
    // Each tap fires one frame after its touch lands and is followed by one more frame.
    game.tapNode(*panel->settingItem); // opens at 0
    // A tap takes two frames, about 0.033 s, which is why 0.2 s of waiting gives the 0.23 s noted
    // below. The two pairs of taps bracket the lock: it ends between 0.23 and 0.37 s after opening
    // and between 0.73 and 0.87 s after closing.
    game.advance(0.2);
    game.tapNode(*panel->settingItem); // 0.23 s: ignored
    EXPECT_EQ(Menu_Open_Close, 2);
    game.advance(0.1);
    game.tapNode(*panel->settingItem); // 0.37 s: closes
    EXPECT_EQ(Menu_Open_Close, 1);
    game.advance(0.7);
    game.tapNode(*panel->settingItem); // 0.73 s after closing: ignored
    EXPECT_EQ(Menu_Open_Close, 1);
    game.advance(0.1);
    game.tapNode(*panel->settingItem); // 0.87 s: opens again
    EXPECT_EQ(Menu_Open_Close, 2);
    // Five taps, three clicks: an ignored tap must be silent as well as leave the state alone.
    EXPECT_EQ(countOf(game.effects(), "other button.mp3"), 3u);
}

TEST(SettingPanel, ASecondPanelStartsFoldedWhateverTheFirstWasLeftAt) {
    GameHarness game;
    SettingPanel* panel = enterPhase(game, Phase::HiddenObject);
    openPanel(game, *panel);
    game.advance(2.1);
    game.back(); // leaves with the panel open
    game.frames(1);
    ASSERT_EQ(game.screen(), "Level_Screen");
    // Leaving with the back key does not reset the global, so the stale 2 is still there at the
    // chooser. The next panel has to set it to 1 itself, or the state would say open while its
    // buttons are folded.
    EXPECT_EQ(Menu_Open_Close, 2);
    game.advance(kLevelTouchesOnSeconds + kSettleSeconds);
    panel = enterFromLevel(game, Phase::Spa);
    EXPECT_EQ(Menu_Open_Close, 1);
    EXPECT_TRUE(touchesOff(*panel));
}

TEST(SettingPanel, SoundSwitchChangesTheVolumeAndThePictureAndTheNextPanelFollows) {
    GameHarness game;
    SettingPanel* panel = enterPhase(game, Phase::MakeUp);
    openPanel(game, *panel);
    game.clearRecords();

    // The click is still recorded although this tap mutes the effects, because muting sets the
    // volume to zero and does not stop effects from being played.
    game.tapNode(*panel->soundItem);
    EXPECT_EQ(sound_flag, 0);
    EXPECT_FLOAT_EQ(game.audio().getEffectsVolume(), 0.0f);
    EXPECT_EQ(pictureOf(panel->soundItem->getNormalImage()), "sound-off.png");
    EXPECT_EQ(pictureOf(panel->soundItem->getSelectedImage()), "sound-on.png") << "left as built";
    EXPECT_THAT(game.effects(), ElementsAre("other button.mp3"));
    game.advance(0.1);
    EXPECT_LT(panel->soundItem->getScale(), meanScale(0.8f)) << "the press step runs";
    game.advance(0.4);
    EXPECT_FLOAT_EQ(panel->soundItem->getScale(), meanScale(0.8f));

    game.tapNode(*panel->musicItem);
    EXPECT_EQ(sound_flag_bg, 0);
    EXPECT_FLOAT_EQ(game.audio().getBackgroundMusicVolume(), 0.0f);
    EXPECT_TRUE(game.audio().isBackgroundMusicPlaying()) << "muted, not stopped";
    EXPECT_EQ(pictureOf(panel->musicItem->getNormalImage()), "sound-off-bg.png");

    // Menu button back to the chooser; the dress-up panel shows both switches off.
    game.tapNode(*panel->menuItem);
    game.advance(kLevelTouchesOnSeconds + kSettleSeconds);
    panel = enterFromLevel(game, Phase::DressUp);
    // A tap changes the normal picture only, but a new panel is built from the flags, so here both
    // pictures of each switch show the off state.
    for (engine::Node* picture : {panel->soundItem->getNormalImage(), panel->soundItem->getSelectedImage()})
        EXPECT_EQ(pictureOf(picture), "sound-off.png");
    for (engine::Node* picture : {panel->musicItem->getNormalImage(), panel->musicItem->getSelectedImage()})
        EXPECT_EQ(pictureOf(picture), "sound-off-bg.png");
    EXPECT_FLOAT_EQ(game.audio().getEffectsVolume(), 0.0f);
    EXPECT_FLOAT_EQ(game.audio().getBackgroundMusicVolume(), 0.0f);

    // Switched on again: effects at full volume, and the music comes back even from a pause.
    openPanel(game, *panel);
    // Without this pause the music would have been playing, muted, all along, and the playing
    // check below could not tell whether the switch resumes it.
    game.audio().pauseBackgroundMusic();
    game.tapNode(*panel->soundItem);
    EXPECT_EQ(sound_flag, 1);
    EXPECT_FLOAT_EQ(game.audio().getEffectsVolume(), 1.0f);
    EXPECT_EQ(pictureOf(panel->soundItem->getNormalImage()), "sound-on.png");
    game.tapNode(*panel->musicItem);
    EXPECT_EQ(sound_flag_bg, 1);
    EXPECT_FLOAT_EQ(game.audio().getBackgroundMusicVolume(), 1.0f);
    EXPECT_TRUE(game.audio().isBackgroundMusicPlaying());
    EXPECT_EQ(pictureOf(panel->musicItem->getNormalImage()), "sound-on-bg.png");
}

TEST(SettingPanel, MenuButtonStopsTheEffectsAndReturnsToTheChooserAtOnce) {
    GameHarness game;
    SettingPanel* panel = enterPhase(game, Phase::DressUp);
    openPanel(game, *panel);
    game.clearRecords();
    game.tapNode(*panel->menuItem);
    game.frames(1); // the director swaps scenes at the start of a frame
    EXPECT_EQ(game.screen(), "Level_Screen");
    // The menu button folds the state back to 1 on its way out, unlike the back key, which leaves
    // it at 2.
    EXPECT_EQ(Menu_Open_Close, 1);
    EXPECT_THAT(game.bridgeCalls(), Contains("showMore()"));

    // Both searches return the first match in call order, so comparing the two iterators compares
    // the order of the calls. Both must be found first, as the end iterator would make the
    // comparison meaningless.
    const auto& calls = game.audio().getCalls();
    const auto stop = std::find_if(calls.begin(), calls.end(), [](const engine::RecordingAudio::Call& c) {
        return c.op == engine::RecordingAudio::Op::StopAllEffects;
    });
    ASSERT_NE(stop, calls.end());
    const auto click = std::find_if(calls.begin(), calls.end(), [](const engine::RecordingAudio::Call& c) {
        return c.op == engine::RecordingAudio::Op::PlayEffect && c.file == "other button.mp3";
    });
    ASSERT_NE(click, calls.end());
    EXPECT_LT(stop, click) << "the click is not cut off by the stop";
}

TEST(SettingPanel, ShareIsGuardedForThreeSeconds) {
    GameHarness game;
    SettingPanel* panel = enterPhase(game, Phase::MakeUp);
    openPanel(game, *panel);
    const std::string saved = game.writableDir() + "/Image_Save.png";
    game.clearRecords();

    game.tapNode(*panel->shareItem); // accepted at 0
    ASSERT_TRUE(std::filesystem::exists(saved));
    // With the first picture deleted, a file that reappears proves that a refused tap captured
    // something.
    std::filesystem::remove(saved);
    game.advance(1.0);
    game.tapNode(*panel->shareItem); // 1.03 s
    game.advance(1.85);
    game.tapNode(*panel->shareItem); // 2.92 s
    EXPECT_FALSE(std::filesystem::exists(saved)) << "a refused tap captured";
    EXPECT_EQ(countOf(game.effects(), "other button.mp3"), 1u);
    EXPECT_EQ(countOf(game.bridgeCalls(), "SaveImageAndroidJNI()"), 1u);
    EXPECT_EQ(countLines(engine::logLines(), "Image Captured Successfully"), 1u);
    EXPECT_EQ(panel->shareBusy, 1);

    // The taps land at about 1.03, 2.92 and 3.05 s, so the last two sit close on either side of
    // the three-second guard. A refused tap must not restart it, or the one at 3.05 s would be
    // refused as well.
    game.advance(0.1);
    game.tapNode(*panel->shareItem); // 3.05 s: accepted again
    EXPECT_TRUE(std::filesystem::exists(saved));
    EXPECT_EQ(countOf(game.effects(), "other button.mp3"), 2u);
    EXPECT_EQ(countOf(game.bridgeCalls(), "SaveImageAndroidJNI()"), 2u);
}

TEST(SettingPanel, TheSharedPictureShowsThePhaseWithoutThePanel) {
    struct Case {
        Phase phase;
        int runningView;
        int colourType;
        bool logged;
    };
    // In a PNG header colour type 2 is RGB and 6 is RGB with alpha. The spa is the exception in
    // this table: its picture has no alpha channel and its success is not logged.
    for (const Case c : {Case{Phase::Spa, 1, 2, false}, Case{Phase::MakeUp, 2, 6, true},
                         Case{Phase::DressUp, 3, 6, true}, Case{Phase::HiddenObject, 4, 6, true}}) {
        SCOPED_TRACE(phaseInfo(c.phase).screen);
        GameHarness game;
        SettingPanel* panel = enterPhase(game, c.phase);
        ASSERT_EQ(Runnnig_View, c.runningView);
        openPanel(game, *panel);
        game.clearRecords();
        const std::string saved = game.writableDir() + "/Image_Save.png";
        // Makes sure the header and pixels read below come from this share and not from an older
        // picture.
        ASSERT_FALSE(std::filesystem::exists(saved));

        game.tapNode(*panel->shareItem);
        const PngHeader header = readPngHeader(saved);
        EXPECT_EQ(header.width, game.session().host().getPixelWidth());
        EXPECT_EQ(header.height, game.session().host().getPixelHeight());
        EXPECT_EQ(header.colourType, c.colourType);
        EXPECT_EQ(engine::logContains("Image Captured Successfully"), c.logged);
        EXPECT_THAT(game.bridgeCalls(), Contains("SaveImageAndroidJNI()"));
        EXPECT_TRUE(panel->isVisible());
        EXPECT_TRUE(panel->shareItem->isVisible() && panel->settingItem->isVisible());

        // The capture matches the screen with the panel's buttons (and the dress-up controls)
        // hidden, and differs from it where the buttons are.
        const engine::Image capture = engine::Image::fromFile(saved);
        ASSERT_FALSE(capture.empty());
        // The reference pictures are taken after the share, by hiding the same controls by hand.
        // The small tolerance of 8 leaves room for slight colour differences.
        const engine::Image withPanel = game.screenshot();
        auto* dressUp = game.layer<Phase3_Dressup>();
        panel->SettingHide();
        if (dressUp) dressUp->setControlsVisible(false);
        const engine::Image withoutPanel = game.screenshot();
        panel->SettingShow();
        if (dressUp) dressUp->setControlsVisible(true);

        int differing = 0;
        for (float x : kButtonX) {
            EXPECT_LE(colourDistance(designPixel(capture, x, 950), designPixel(withoutPanel, x, 950)), 8) << x;
            // Counts the buttons whose centre can be told from the background. Three of five are
            // enough, as a button's centre may be close in colour to what lies behind it. Without
            // this check the comparison above would also pass if the buttons never showed at all.
            differing += colourDistance(designPixel(withPanel, x, 950), designPixel(withoutPanel, x, 950)) > 8;
        }
        EXPECT_GE(differing, 3) << "the buttons should show on the screen itself";
        if (dressUp) {
            EXPECT_LE(colourDistance(designPixel(capture, 670, 943), designPixel(withoutPanel, 670, 943)), 8);
            EXPECT_GT(colourDistance(designPixel(withPanel, 670, 943), designPixel(withoutPanel, 670, 943)), 8);
        }
    }
}

TEST(SettingPanel, TheMakeUpTrayIsLeftOutOfTheCaptureAndKeepsItsState) {
    // The hidden case catches a share that simply shows the tray again afterwards instead of
    // restoring what it found.
    for (bool trayShown : {true, false}) {
        SCOPED_TRACE(trayShown ? "tray shown" : "tray hidden");
        GameHarness game;
        SettingPanel* panel = enterPhase(game, Phase::MakeUp);
        auto* makeUp = game.layer<Phase3_Make_Up>();
        // A stand-in tray across the middle of the screen.
        auto tray = engine::Sprite::create("share.png");
        tray->setPosition(designPoint(384, 512));
        tray->setScale(meanScale(4));
        tray->setVisible(trayShown);
        makeUp->sidePanel = makeUp->addChild(tray, 10);
        openPanel(game, *panel);

        makeUp->sidePanel->setVisible(false);
        const engine::Image withoutTray = game.screenshot();
        // Back to the state under test before the share, which has to find the tray as the case
        // says.
        makeUp->sidePanel->setVisible(trayShown);

        game.tapNode(*panel->shareItem);
        EXPECT_EQ(makeUp->sidePanel->isVisible(), trayShown);
        const engine::Image capture = engine::Image::fromFile(game.writableDir() + "/Image_Save.png");
        ASSERT_FALSE(capture.empty());
        EXPECT_LE(colourDistance(designPixel(capture, 384, 512), designPixel(withoutTray, 384, 512)), 8);
    }
}

TEST(SettingPanel, ShowAndHideLeaveTheStateAlone) {
    GameHarness game;
    SettingPanel* panel = enterPhase(game, Phase::Spa);
    openPanel(game, *panel);
    const std::array<engine::Node*, 5> items{panel->shareItem, panel->soundItem, panel->musicItem, panel->menuItem,
                                             panel->settingItem};
    panel->SettingHide();
    for (engine::Node* item : items) {
        EXPECT_FALSE(item->isVisible());
        // Hiding works through visibility alone: scale, touch state and the open state stay as
        // they were, so showing needs no new animation.
        EXPECT_FLOAT_EQ(item->getScale(), meanScale(0.8f));
    }
    EXPECT_EQ(Menu_Open_Close, 2);
    EXPECT_TRUE(touchesOn(*panel));
    EXPECT_TRUE(panel->isVisible());

    // Hidden buttons take no taps.
    game.clearRecords();
    // The holder still takes touches and the button has its full scale, so it is the visibility
    // alone that keeps this tap out.
    game.tapNode(*panel->settingItem);
    EXPECT_EQ(Menu_Open_Close, 2);
    EXPECT_TRUE(game.effects().empty());

    panel->SettingShow();
    for (engine::Node* item : items) EXPECT_TRUE(item->isVisible());
    game.tapNode(*panel->settingItem);
    EXPECT_EQ(Menu_Open_Close, 1);
}

TEST(SettingPanel, APictureThatCouldNotBeSavedIsNeitherReportedNorShared) {
    // One phase for each kind of picture, RGB from the spa and RGBA from the hidden-object room,
    // so that a failed write is checked for both.
    for (const Phase phase : {Phase::Spa, Phase::HiddenObject}) {
        SCOPED_TRACE(phaseInfo(phase).screen);
        GameHarness game;
        SettingPanel* panel = enterPhase(game, phase);
        openPanel(game, *panel);
        // A folder in the picture's place makes the write fail.
        const std::string saved = game.writableDir() + "/Image_Save.png";
        std::filesystem::create_directory(saved);
        game.clearRecords();
        game.tapNode(*panel->shareItem);
        EXPECT_FALSE(engine::logContains("Image Captured Successfully"));
        // The spa logs no success line even when the picture is saved, so for that phase this line
        // and the absent bridge call are what show the failure.
        EXPECT_TRUE(engine::logContains("Image not saved"));
        EXPECT_THAT(game.bridgeCalls(), Not(Contains("SaveImageAndroidJNI()"))) << "it would share an old picture";
        EXPECT_TRUE(panel->isVisible());
        EXPECT_TRUE(panel->settingItem->isVisible());

        // Once the picture can be written again, the next share goes through.
        std::filesystem::remove(saved);
        // The failed share started the guard too as far as this test is concerned, so it waits the
        // guard out before tapping again.
        game.advance(kShareGuardSeconds + kSettleSeconds);
        game.tapNode(*panel->shareItem);
        EXPECT_TRUE(std::filesystem::is_regular_file(saved));
        EXPECT_THAT(game.bridgeCalls(), Contains("SaveImageAndroidJNI()"));
    }
}
