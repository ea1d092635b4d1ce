/*
 * Plays the running game by tapping buttons, pressing the back key and moving time on, then checks
 * which screen runs, which sounds and bridge calls were recorded, and what the shared globals for
 * look, sound and language hold. Waits are built from the shared timing constants, so a check
 * falls just before or just after the moment a screen changes or starts to listen; changing an
 * advance in the middle of a test shifts the later checks in it. During a transition the running
 * scene is the transition itself, and game.screen() gives its name. A layer pointer belongs to one
 * screen, so tests fetch it again once another screen has taken over.
 */
#include "GameHarness.h"
#include "GameState.h"
#include "LanguageSelection.h"
#include "Level_Screen.h"
#include "Main_Screen.h"
#include "Phase3_Dressup.h"
#include "ScreenMetrics.h"
#include "ScreenTimings.h"
#include "SettingPanel.h"
#include "counting.h"
#include "photoShoot.h"
#include "transitions/TransitionRoundFade.h"

#include <engine/settings.h>
#include <engine/transition.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::Contains;
using ::testing::Not;

namespace {

// Gives the whole look one value. A non-zero value makes a later reset visible, since lookIsZero
// would pass at once on a look that was zero from the start.
void setLook(int value) {
    lips = eye_ball = eye_lash = eye_shadow = blush = hair = dress = shoesNo = value;
    crown = ear_ring = nacklace = handBag = cream = Glares = first_time = value;
}

// Reads the same fifteen globals that setLook writes. A look global added to one has to be added
// to the other, or a reset that misses it goes unnoticed.
bool lookIsZero() {
    return lips == 0 && eye_ball == 0 && eye_lash == 0 && eye_shadow == 0 && blush == 0 && hair == 0 && dress == 0 &&
           shoesNo == 0 && crown == 0 && ear_ring == 0 && nacklace == 0 && handBag == 0 && cream == 0 && Glares == 0 &&
           first_time == 0;
}

} // namespace

TEST(Flow, FollowsEveryArrowWithItsTransition) {
    GameHarness game;
    game.launchToTitle();
    setLook(4);

    // Title → level: fade through black of 1.0 s, the look reset first.
    game.tapNode(*game.layer<Main_Screen>()->playButton);
    // Checked before the fade is given its time: the reset belongs to the tap, not to the arrival
    // on the level screen.
    EXPECT_TRUE(lookIsZero());
    game.advance(kTitleFadeSeconds / 2);
    EXPECT_EQ(game.screen(), "engine::TransitionFade");
    game.advance(kTitleFadeSeconds / 2 + 0.05);
    EXPECT_EQ(game.screen(), "Level_Screen");
    game.advance(kLevelTouchesOnSeconds + kSettleSeconds);

    // Each turn needs the level screen running with its touches on. The wait before the loop sets
    // this up for the first phase, and the wait at the end of the body does so for the next.
    for (const PhaseInfo& p : allPhases()) {
        SCOPED_TRACE(p.screen);
        // p.button is a pointer to a member, applied to the level layer that runs now, so one
        // table of phases serves every visit to the level screen.
        game.tapNode(*(game.layer<Level_Screen>()->*p.button));
        game.advance(p.fadeSeconds - kSettleSeconds);
        EXPECT_EQ(game.screen(), "TransitionRoundFade");
        // The last check stood kSettleSeconds short of the end of the fade, so this step has to be
        // longer than that margin to land in the phase.
        game.advance(0.15);
        EXPECT_EQ(game.screen(), p.screen);
        game.advance(p.backKeyOnSeconds + kSettleSeconds);
        game.back();
        // The back key changes screen without a transition, so one frame is enough here, whereas
        // the buttons need the whole fade.
        game.frames(1);
        EXPECT_EQ(game.screen(), "Level_Screen") << "back key";
        game.advance(kLevelTouchesOnSeconds + kSettleSeconds);
    }

    // Level → title through the short round fade.
    game.tapNode(*game.layer<Level_Screen>()->backButton);
    game.advance(kLevelBackFadeSeconds + kSettleSeconds);
    EXPECT_EQ(game.screen(), "Main_Screen");
}

TEST(Flow, DressUpDoneLeadsToThePhotoShootAndItsMenuButtonBack) {
    GameHarness game;
    game.enterPhase(Phase::DressUp);
    auto* dressUp = game.layer<Phase3_Dressup>();
    ASSERT_NE(dressUp, nullptr);
    game.tapNode(*dressUp->doneButton);
    EXPECT_THAT(game.effects(), Contains("AW I AM LOOKING SO PRETTY .mp3"));
    // The voice starts with the tap but the screen stays until kDressUpDoneSeconds. This stops one
    // settle time short of that; the next advance of two settle times plus the fade ends one
    // settle time after the photo shoot has taken over.
    game.advance(kDressUpDoneSeconds - kSettleSeconds);
    EXPECT_EQ(game.screen(), "Phase3_Dressup");
    game.advance(2 * kSettleSeconds + kRoundFadeSeconds);
    ASSERT_EQ(game.screen(), "photoShoot");

    game.tapNode(*game.layer<photoShoot>()->menuItem);
    game.frames(1);
    EXPECT_EQ(game.screen(), "Level_Screen");
}

TEST(Flow, ThePhaseChooserKeepsTheLookExceptForTheSpa) {
    // The tap leaves the level screen, so each choice gets a game of its own.
    for (bool spa : {false, true}) {
        SCOPED_TRACE(spa ? "spa" : "make-up");
        GameHarness game;
        game.toLevelScreen();
        // Set only after the level screen is reached, because the title's play button zeroes the
        // look on the way there.
        setLook(2);
        auto* level = game.layer<Level_Screen>();
        game.tapNode(spa ? *level->spaButton : *level->makeupButton);
        // One comparison covers both cases: the spa must clear the look, and make-up must not.
        EXPECT_EQ(lookIsZero(), spa);
        EXPECT_THAT(game.effects(), Contains("make up sparkle.mp3"));
    }
}

TEST(TitleScreen, TouchesAndTheBackKeyWaitThreeSeconds) {
    GameHarness game;
    game.launch();
    game.advance(kSplashSeconds + 0.05 + kTitleTouchesOnSeconds - kSettleSeconds);
    auto* title = game.layer<Main_Screen>();
    ASSERT_NE(title, nullptr);
    // Both inputs come just before the wait ends and must be dropped, not stored: the checks below
    // find neither a bridge call nor a fade begun late.
    game.tapNode(*title->playButton);
    game.back();
    EXPECT_THAT(game.bridgeCalls(), Not(Contains("getInstance()")));
    game.advance(0.2);
    EXPECT_EQ(game.screen(), "Main_Screen");

    // The same key now makes its bridge call but does not leave the title, so the play button can
    // still be tried on the same layer.
    game.back();
    EXPECT_THAT(game.bridgeCalls(), Contains("getInstance()"));
    EXPECT_TRUE(engine::logContains("Key Back of Mainscreen zorbel"));
    game.tapNode(*title->playButton);
    game.advance(kTitleFadeSeconds + kSettleSeconds);
    EXPECT_EQ(game.screen(), "Level_Screen");
}

TEST(TitleScreen, TheTitleAndTheCameraIgnoreTapsWhileBusy) {
    GameHarness game;
    game.launchToTitle();
    auto* title = game.layer<Main_Screen>();
    game.clearRecords();

    game.tapNode(*title->cameraButton);
    game.advance(0.2);
    // This tap comes 0.2 s after the first and adds no click. The third, a further 0.5 s later,
    // counts again, so the camera's busy time must end between the two.
    game.tapNode(*title->cameraButton);
    EXPECT_EQ(countOf(game.effects(), "camera click.mp3"), 1u);
    game.advance(0.5);
    game.tapNode(*title->cameraButton);
    EXPECT_EQ(countOf(game.effects(), "camera click.mp3"), 2u);
}

TEST(TitleScreen, SoundSwitchesChangeVolumesAndPictures) {
    GameHarness game;
    game.launchToTitle();
    auto* title = game.layer<Main_Screen>();
    game.clearRecords();

    game.tapNode(*title->musicButton);
    EXPECT_EQ(sound_flag_bg, 0);
    EXPECT_FLOAT_EQ(game.audio().getBackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(pictureOf(title->musicButton), "sound-off-bg.png");
    game.tapNode(*title->musicButton);
    EXPECT_EQ(sound_flag_bg, 1);
    EXPECT_FLOAT_EQ(game.audio().getBackgroundMusicVolume(), 1.0f);
    // Full volume alone would not show that the music is heard; it must also be playing after the
    // switch.
    EXPECT_TRUE(game.audio().isBackgroundMusicPlaying());

    game.tapNode(*title->effectsButton);
    EXPECT_EQ(sound_flag, 0);
    EXPECT_FLOAT_EQ(game.audio().getEffectsVolume(), 0.0f);
    EXPECT_EQ(pictureOf(title->effectsButton), "sound-off.png");
    game.tapNode(*title->effectsButton); // still plays its click before the volume comes back
    // Two music taps and two effects taps make four clicks. Switching effects off lowers the
    // volume but does not stop the play calls, so the last click is recorded too.
    EXPECT_EQ(countOf(game.effects(), "other button.mp3"), 4u);
    EXPECT_FLOAT_EQ(game.audio().getEffectsVolume(), 1.0f);
}

TEST(TitleScreen, ShowsThePickedLanguagesTitle) {
    // x is in design units and is multiplied by POSX when compared with the sprite's position.
    struct Case {
        int id;
        const char* file;
        float x;
        float scaleX;
    };
    for (const Case c : {Case{9, "Hindi.png", 410, 0.8f * POSX}, Case{3, "Spqanish.png", 440.7656f, POSX},
                         Case{10, "main_title.png", 440.7656f, POSX}}) {
        SCOPED_TRACE(c.file);
        GameHarness game;
        // The pick must be stored before the title screen is built, since its picture and place
        // follow from it. The flag says that a pick was made, and the id says which.
        engine::settings().setBool("IsLocalAppLanguage", true);
        engine::settings().setInt("MyMultiLanguageID", c.id);
        game.launch();
        game.advance(kSplashSeconds + 0.05);
        auto* title = game.layer<Main_Screen>();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(pictureOf(title->titleSprite), c.file);
        EXPECT_FLOAT_EQ(title->titleSprite->getPositionX(), POSX * c.x);
    }
}

TEST(LevelScreen, TouchesWaitThreeAndAHalfSecondsAndTheBackKeyThree) {
    GameHarness game;
    game.launchToTitle();
    game.tapNode(*game.layer<Main_Screen>()->playButton);
    // The level screen runs, and counts time, from the start of the fade.
    game.advance(kLevelBackKeyOnSeconds - kSettleSeconds);
    ASSERT_EQ(game.screen(), "Level_Screen");
    auto* level = game.layer<Level_Screen>();
    game.back();
    EXPECT_EQ(game.screen(), "Level_Screen");
    // Adds 3.5 - 3 - 0.05 = 0.45 s to a clock that stood just short of 3 s. The steps of 0.05 s
    // and 0.1 s then carry it to about 3.55 s, just past the point where touches come on.
    game.advance(kLevelTouchesOnSeconds - kLevelBackKeyOnSeconds - 0.05);
    game.tapNode(*level->spaButton); // 3.4 s: still off
    game.advance(0.05);
    // Had the early tap counted, the round fade would be the running scene by now.
    EXPECT_EQ(game.screen(), "Level_Screen");
    game.advance(0.1);
    game.tapNode(*level->spaButton);
    // A second choice must not replace the first: the fade has to end on the spa.
    game.tapNode(*level->makeupButton); // touches are off while leaving
    game.advance(kRoundFadeSeconds / 2 - 0.05);
    EXPECT_EQ(game.screen(), "TransitionRoundFade");
    game.advance(kRoundFadeSeconds / 2 + 0.05);
    EXPECT_EQ(game.screen(), "SpaView");
}

TEST(LevelScreen, TheBackKeyWorksFromThreeSeconds) {
    GameHarness game;
    game.launchToTitle();
    game.tapNode(*game.layer<Main_Screen>()->playButton);
    // At 3.05 s the back key is on while touches stay off until 3.5 s, so this shows that the two
    // waits are separate.
    game.advance(kLevelBackKeyOnSeconds + 0.05);
    game.back();
    game.frames(1);
    EXPECT_EQ(game.screen(), "Main_Screen");
}

TEST(LevelScreen, ButtonsArriveHiddenObjectsFirstAndSpaLast) {
    GameHarness game;
    game.launchToTitle();
    game.tapNode(*game.layer<Main_Screen>()->playButton);
    // One frame lets the transition start, so that the level layer can be found while the fade
    // still runs.
    game.frames(1);
    auto* level = game.layer<Level_Screen>();
    ASSERT_NE(level, nullptr);
    // Half a unit of slack allows for float rounding at the end of a move.
    const auto at = [](engine::Sprite* s, engine::Point p) { return s->getPosition().distance(p) < 0.5f; };
    game.advance(2.5); // hidden objects: at the dress-up place by 1.5 s, at their own by 2.5 s
    EXPECT_TRUE(at(level->hiddenButton, level->slotD));
    EXPECT_FALSE(at(level->spaButton, level->slotA));
    // This makes 3.5 s in all, when touches come on, so every button is in place before it can be
    // tapped.
    game.advance(1.0);
    EXPECT_TRUE(at(level->spaButton, level->slotA));
    EXPECT_TRUE(at(level->makeupButton, level->slotB));
    EXPECT_TRUE(at(level->dressupButton, level->slotC));
}

TEST(LanguagePopup, APickOnTheLevelScreenEndsOnTheTitleAndSurvivesARestart) {
    const TempDir folder; // both runs of the game share it, as restarts on one device do
    {
        // The inner scope destroys the first game before the second opens the same folder, as a
        // real restart would.
        GameHarness game(inFolder(folder.path()));
        game.toLevelScreen();
        game.tapNode(*game.layer<Level_Screen>()->languageButton);
        ASSERT_NE(Multi_level, nullptr);
        // The index is also the language id: button 9 leads to call_multilang(9) and to the saved
        // value 9.
        game.tapNode(*Multi_level->languageButtons[9]);
        game.frames(1);
        ASSERT_EQ(game.screen(), "Main_Screen");
        EXPECT_EQ(pictureOf(game.layer<Main_Screen>()->titleSprite), "Hindi.png");
        EXPECT_THAT(game.bridgeCalls(), Contains("call_multilang(9)"));
    }
    {
        GameHarness game(inFolder(folder.path()));
        game.launch();
        // Read straight after launch: the saved pick is back before the title screen shows.
        EXPECT_EQ(LanguageID, 9);
        game.advance(kSplashSeconds + 0.05);
        EXPECT_EQ(pictureOf(game.layer<Main_Screen>()->titleSprite), "Hindi.png");
    }
}

TEST(LanguagePopup, TheBackKeyClosesItFirstAndNeverTouchesAStalePopup) {
    GameHarness game;
    game.toLevelScreen();
    auto* level = game.layer<Level_Screen>();
    game.tapNode(*level->languageButton);
    ASSERT_TRUE(isOpenMultiLanguage);
    // With the pop-up open, the back key removes it and clears the global pointer, but stays on
    // the screen.
    game.back();
    EXPECT_FALSE(isOpenMultiLanguage);
    EXPECT_EQ(Multi_level, nullptr);
    EXPECT_EQ(game.screen(), "Level_Screen");

    // Close with the close button: the pop-up stays, far away; the back key now leaves.
    game.tapNode(*level->languageButton);
    game.clearRecords();
    // Unlike the back key, the close button clears only the open flag and keeps the object, so the
    // next back key must go by the flag and not by the pointer.
    game.tapNode(*Multi_level->closeButton);
    EXPECT_FALSE(isOpenMultiLanguage);
    EXPECT_THAT(game.bridgeCalls(), Not(Contains("mainScreenTrue()")));
    game.back();
    game.frames(1);
    EXPECT_EQ(game.screen(), "Main_Screen");
    EXPECT_EQ(Multi_level, nullptr); // freed with its screen, and forgotten
}

TEST(LanguagePopup, SwallowsTouchesMeantForTheScreenBelow) {
    GameHarness game;
    game.launchToTitle();
    auto* title = game.layer<Main_Screen>();
    game.tapNode(*title->languageButton);
    ASSERT_NE(Multi, nullptr);
    game.clearRecords();
    game.tapNode(*title->playButton);
    // Waits longer than the whole fade, so that a tap leaking through to the play button would
    // have ended on the level screen.
    game.advance(kTitleFadeSeconds + 0.2);
    EXPECT_EQ(game.screen(), "Main_Screen");
    game.tapNode(*Multi->closeButton);
    EXPECT_THAT(game.bridgeCalls(), Contains("mainScreenTrue()")); // closed on the title screen
    // Closing moves the pop-up far off to the side. Floats of this size are 64 apart and 564654592
    // is 64 × 8822728, so the exact comparison holds.
    EXPECT_EQ(Multi->getPositionX(), 564654592.0f);
}

TEST(RoundFade, SwapsExactlyAtTheHalfBehindTheClosedMask) {
    GameHarness game;
    game.toLevelScreen();
    game.tapNode(*game.layer<Level_Screen>()->makeupButton);
    // Held here: the director lets go of the transition when it ends.
    engine::RefPtr<engine::TransitionScene> fade(
        dynamic_cast<engine::TransitionScene*>(engine::Director::instance().getRunningScene()));
    // Null here would mean that the tap started no transition, and the rest has nothing to
    // measure.
    ASSERT_NE(fade.get(), nullptr);
    auto* mask = fade->getChildByTag(TransitionRoundFade::kMaskTag);
    ASSERT_NE(mask, nullptr);
    game.advance(kRoundFadeSeconds / 2 - 0.02);
    EXPECT_FALSE(fade->getInScene()->isVisible());
    EXPECT_GT(mask->getScale(), 1.0f);
    // From 0.02 s before the half to 0.01 s after it: the new scene must turn visible in this
    // short step, while the mask is still below 1.5.
    game.advance(0.03);
    EXPECT_TRUE(fade->getInScene()->isVisible());
    EXPECT_LT(mask->getScale(), 1.5f);
    game.advance(kRoundFadeSeconds / 2 + 0.05);
    EXPECT_EQ(game.screen(), "Phase3_Make_Up");
    // The transition removes its mask when it ends; the reference held above is what keeps the
    // transition readable at this point.
    EXPECT_EQ(fade->getChildByTag(TransitionRoundFade::kMaskTag), nullptr);
}
