/*
 * Starts the whole game through GameHarness, moves its clock by hand and checks what the player
 * and the host would notice: the screen's name, the calls over the bridge, the log, the music and
 * the scale of the running layer. Settings that launch should find are written after the harness
 * is built and before launch(). Results are also read from globals such as LanguageID, hair and
 * IsScaleWithAnimation, so a test that runs without a harness resets them itself. Times are set
 * just short of a limit and then just past it, to pin the moment of a change.
 */
#include "DeviceLanguage.h"
#include "GameHarness.h"
#include "GameState.h"
#include "Main_Screen.h"
#include "ScreenMetrics.h"
#include "ScreenTimings.h"
#include "platform/ViewFit.h"

#include <engine/settings.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

using ::testing::Contains;
using ::testing::ElementsAre;

namespace {

// Gives the position of the first match, or -1 when there is none. Comparing the result with 0
// therefore demands that the call was the very first one, which Contains cannot express.
int indexOf(const std::vector<std::string>& calls, const std::string& call) {
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i] == call) return static_cast<int>(i);
    return -1;
}

} // namespace

TEST(Launch, RunsItsStepsInOrderThenTheSplash) {
    GameHarness game;
    game.launch();

    EXPECT_TRUE(engine::logContains("height===568.000000, width===320.000000"));
    EXPECT_TRUE(isIphone5);
    EXPECT_EQ(I5_Height, 44);
    EXPECT_EQ(I5_Width, 0);
    // The device language index itself, unmapped, until the title screen maps it.
    EXPECT_EQ(LanguageID, 13);
    // ElementsAre accepts these three calls in this order and no others, so an extra bridge call
    // during launch fails here too.
    EXPECT_THAT(game.bridgeCalls(), ElementsAre("call_multilang(13)", "multitouchoff()", "hideMore()"));
    EXPECT_FLOAT_EQ(engine::settings().getFloat("Scale_Ratio"), 1.0f);
    EXPECT_TRUE(engine::settings().getBool("Ad_Gravity_Bottom"));
    EXPECT_EQ(game.audio().getMusicFile(), "Main_music.mp3");
    EXPECT_TRUE(game.audio().isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(game.audio().getBackgroundMusicVolume(), 1.0f);
    EXPECT_FALSE(engine::Director::instance().isMultiTouch());

    game.frames(1);
    EXPECT_EQ(game.screen(), "SplashScreen");
}

TEST(Splash, HandsOverToTheTitleScreenAfterTwoSeconds) {
    GameHarness game;
    game.launch();
    // Stops 0.05 s short of the hand-over. The settle time that follows has to cover this
    // remainder and the change of scene.
    game.advance(kSplashSeconds - 0.05);
    EXPECT_EQ(game.screen(), "SplashScreen");
    game.advance(kSettleSeconds);
    EXPECT_EQ(game.screen(), "Main_Screen");
}

TEST(Splash, TimeSpentInTheBackgroundDoesNotCount) {
    GameHarness game;
    game.launch();
    game.advance(1.0);
    game.session().enterBackground();
    game.advance(5.0);
    EXPECT_EQ(game.screen(), "SplashScreen");
    game.session().enterForeground();
    // One second counted before the pause, so this brings the splash to 0.05 s before its end. Had
    // the 5 s in the background counted, the title screen would already be showing.
    game.advance(kSplashSeconds - 1.0 - 0.05);
    EXPECT_EQ(game.screen(), "SplashScreen");
    game.advance(kSettleSeconds);
    EXPECT_EQ(game.screen(), "Main_Screen");
}

// One odd frame time from the host, on the splash and again on the title screen: the splash
// still hands over, and the title's play button still leads on.
TEST(Lifecycle, AnOddFrameTimeLeavesTheGameGoingAndAnswering) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        double dt;
    } cases[] = {{"zero", 0},       {"negative", -1}, {"NaN", std::numeric_limits<double>::quiet_NaN()},
                 {"infinity", inf}, {"1e30", 1e30},   {"an hour", 3600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness game;
        game.launch();
        game.frames(1);
        game.session().frame(c.dt);
        // Plays a full splash length after the odd frame, so the title screen is due whether or
        // not that frame counted towards the splash.
        game.advance(kSplashSeconds + kSettleSeconds);
        ASSERT_EQ(game.screen(), "Main_Screen");
        // The play button is tapped only after the title's touches are on; an earlier tap would
        // say nothing about the odd frame.
        game.advance(kTitleTouchesOnSeconds + kSettleSeconds);
        game.session().frame(c.dt);
        game.tapNode(*game.layer<Main_Screen>()->playButton);
        game.advance(kTitleFadeSeconds + kSettleSeconds);
        EXPECT_EQ(game.screen(), "Level_Screen");
    }
}

TEST(Lifecycle, BackgroundPausesMusicAndForegroundBringsBackWhatTheSwitchesAllow) {
    struct Case {
        int effects, music;
        bool musicResumed;
        float effectsVolume;
    };
    // The third case separates the two switches: effects return at full volume while the music
    // stays off.
    for (const Case c : {Case{1, 1, true, 1.0f}, Case{0, 0, false, 0.0f}, Case{1, 0, false, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << "effects " << c.effects << ", music " << c.music);
        GameHarness game;
        game.launchToTitle();
        sound_flag = c.effects;
        sound_flag_bg = c.music;
        // The flags are written directly, without tapping the switches, so the volumes that belong
        // to them are set by hand.
        game.audio().setEffectsVolume(c.effects == 1 ? 1.0f : 0.0f);
        if (c.music == 0) game.audio().setBackgroundMusicVolume(0.0f);

        game.session().enterBackground();
        EXPECT_TRUE(game.audio().isMusicPaused());
        EXPECT_TRUE(engine::Director::instance().isPaused());
        game.session().enterForeground();
        EXPECT_FALSE(engine::Director::instance().isPaused());
        EXPECT_EQ(game.audio().isBackgroundMusicPlaying(), c.musicResumed);
        EXPECT_FLOAT_EQ(game.audio().getEffectsVolume(), c.effectsVolume);
    }
}

TEST(Lifecycle, ARestoredDrawingContextKeepsTheSceneAndTheGame) {
    GameHarness game;
    game.launchToTitle();
    auto* title = game.layer<Main_Screen>();
    ASSERT_NE(title, nullptr);
    int posted = 0;
    engine::Director::instance().getNotificationCenter().addObserver(title, "event_come_to_foreground",
                                                                     [&posted](engine::Ref*) { ++posted; });
    // A marker in the game's state: a restore that started the game afresh would lose the 3.
    hair = 3;

    game.session().restoreContext();
    game.frames(2);

    EXPECT_EQ(posted, 1);
    // Compares addresses, so a new title screen that merely looks the same would fail.
    EXPECT_EQ(game.layer<Main_Screen>(), title);
    EXPECT_EQ(hair, 3);
}

TEST(DeviceLanguage, MapsTwoLetterCodes) {
    struct Case {
        const char* code;
        int index;
        int game;
    };
    // Portuguese and Croatian have device indexes of their own, 38 and 22, but no game language,
    // so both map to English, 10. An unknown or empty code already gets the index of "en", 13. The
    // second function is given the expected index, so a fault in the first does not spread to it.
    for (const Case c :
         {Case{"ar", 2, 8}, Case{"de", 10, 2}, Case{"en", 13, 10}, Case{"es", 15, 3}, Case{"fr", 19, 1},
          Case{"hi", 21, 9}, Case{"ja", 26, 6}, Case{"ko", 29, 5}, Case{"nl", 34, 7}, Case{"ru", 41, 4},
          Case{"zh", 54, 0}, Case{"pt", 38, 10}, Case{"hr", 22, 10}, Case{"xx", 13, 10}, Case{"", 13, 10}}) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(deviceLanguageIndex(c.code), c.index);
        EXPECT_EQ(gameLanguageForDeviceIndex(c.index), c.game);
    }
}

TEST(DeviceLanguage, PortugueseReportsItsIndexAtLaunchThenEnglishFromTheTitle) {
    GameHarness game(withLanguage("pt"));
    game.launch();
    game.advance(kSplashSeconds + kSettleSeconds);
    const auto calls = game.bridgeCalls();
    EXPECT_EQ(indexOf(calls, "call_multilang(38)"), 0);
    EXPECT_THAT(calls, Contains("call_multilang(10)"));
    EXPECT_TRUE(engine::logContains("LanguageID IsLocalAppLanguage false 10"));
}

TEST(DeviceLanguage, AStoredPickWinsOverTheDevice) {
    GameHarness game(withLanguage("fr"));
    engine::settings().setBool("IsLocalAppLanguage", true);
    engine::settings().setInt("MyMultiLanguageID", 9);
    game.launch();
    EXPECT_EQ(LanguageID, 9);
    game.advance(kSplashSeconds + kSettleSeconds);
    // The stored 9 is already a game language. The title screen maps device indexes, and must not
    // put this one through that mapping.
    EXPECT_EQ(LanguageID, 9);
    EXPECT_TRUE(engine::logContains("LanguageID IsLocalAppLanguage true 9"));
}

TEST(DeviceLanguage, AStoredPickOutsideTheLanguagesFallsBackToEnglish) {
    // The game's languages run from 0 to 10, so -1 and 11 are the nearest values outside on either
    // side.
    for (int stored : {-1, 11, 57, 2147483647}) {
        SCOPED_TRACE(stored);
        GameHarness game;
        engine::settings().setBool("IsLocalAppLanguage", true);
        engine::settings().setInt("MyMultiLanguageID", stored);
        game.launch();
        game.advance(kSplashSeconds + kSettleSeconds);
        EXPECT_EQ(LanguageID, 10);
    }
}

TEST(DeviceLanguage, AStoredFloatOutsideIntsRangeFallsBackToEnglish) {
    // Neither value fits an int, and converting such a float to int is undefined in C++, so the
    // range has to be settled before any conversion.
    for (float stored : {1e30f, -1e30f}) {
        SCOPED_TRACE(stored);
        GameHarness game;
        engine::settings().setBool("IsLocalAppLanguage", true);
        engine::settings().setFloat("MyMultiLanguageID", stored);
        game.launch();
        game.advance(kSplashSeconds + kSettleSeconds);
        EXPECT_EQ(LanguageID, 10);
    }
}

// A first pick killed between its two writes leaves "chosen" without an id: the device decides.
TEST(DeviceLanguage, AChoiceStoredWithoutItsIdIsNoChoice) {
    GameHarness game(withLanguage("fr"));
    engine::settings().setBool("IsLocalAppLanguage", true);
    game.launch();
    // Right after launch this is still the device index, 19 for "fr"; the title screen then turns
    // it into the game's French, 1.
    EXPECT_EQ(LanguageID, deviceLanguageIndex("fr"));
    game.advance(kSplashSeconds + kSettleSeconds);
    EXPECT_EQ(LanguageID, kLangFrench);
    EXPECT_TRUE(engine::logContains("LanguageID IsLocalAppLanguage false 1"));
}

TEST(ViewFit, ParsesTheLeadingIntegerOfTheText) {
    struct Case {
        const char* text;
        int value;
    };
    // Blanks and one sign may lead, and reading stops at the first other character: "12abc" gives
    // 12. Without digits the result is 0, and too large a number stops at the limit of int. The
    // lowest int is written as a subtraction because 2147483648 is no int literal.
    for (const Case c : {Case{"89", 89}, Case{"-91", -91}, Case{"+7", 7}, Case{"  42", 42}, Case{"12abc", 12},
                         Case{"", 0}, Case{"abc", 0}, Case{"-", 0}, Case{"2147483647", 2147483647},
                         Case{"99999999999", 2147483647}, Case{"-99999999999", -2147483647 - 1}}) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << '"');
        EXPECT_EQ(parseLeadingInt(c.text), c.value);
    }
}

TEST(ViewFit, TheLargestRequestDoesNotOverflow) {
    resetGameState();
    requestViewScale("2147483647");
    // The scale is one more than the number requested, as 89 leads to 0.9 and 79 to 0.8. Here the
    // sum is 2 to the power 31, which a float holds but an int does not.
    EXPECT_FLOAT_EQ(ScalePixels, 2147483648.0f);
    EXPECT_TRUE(IsScaleWithAnimation);
    EXPECT_TRUE(engine::logContains("2147483647 View Scale"));
}

TEST(ViewFit, TheRunningScreenAnimatesToTheRequestAndTheNextIsBuiltFitted) {
    GameHarness game;
    game.launchToTitle();
    auto* title = game.layer<Main_Screen>();
    EXPECT_FLOAT_EQ(title->getScaleY(), 1.0f);

    requestViewScale("50"); // replaced within the frame: only the last request counts
    requestViewScale("89");
    game.frames(1);
    // The running screen clears the flag when it takes the request, so one request starts one
    // animation.
    EXPECT_FALSE(IsScaleWithAnimation);
    EXPECT_EQ(title->getAnchorPoint(), engine::Point(0.5f, 1.0f));
    // Checked midway as well as at the end, since a jump straight to 0.9 would pass the final
    // check alone.
    game.advance(0.25);
    EXPECT_GT(title->getScaleY(), 0.9f);
    EXPECT_LT(title->getScaleY(), 1.0f);
    game.advance(0.3);
    EXPECT_FLOAT_EQ(title->getScaleY(), 0.9f);
    EXPECT_FLOAT_EQ(title->getScaleX(), 1.0f);
    // The top edge stays where it was.
    EXPECT_NEAR(title->convertToWorldSpace({0, kWindowHeight}).y, kWindowHeight, 0.01f);

    game.tapNode(*title->playButton);
    game.advance(kTitleFadeSeconds + kSettleSeconds);
    EXPECT_EQ(game.screen(), "Level_Screen");
    // No new request was made: the level screen takes the remembered scale when it is built.
    EXPECT_FLOAT_EQ(game.layer<engine::Layer>()->getScaleY(), 0.9f);
}

TEST(ViewFit, ANegativeRequestKeepsTheBottomEdge) {
    GameHarness game;
    game.launchToTitle();
    // The sign picks the edge that stays put, and the size follows as before: -91 plus one is -90,
    // so the height becomes 0.9.
    requestViewScale("-91");
    game.advance(0.6);
    auto* title = game.layer<Main_Screen>();
    EXPECT_EQ(title->getAnchorPoint(), engine::Point(0.5f, 0.0f));
    EXPECT_FLOAT_EQ(title->getScaleY(), 0.9f);
    EXPECT_NEAR(title->convertToWorldSpace({0, 0}).y, 0.0f, 0.01f);
}

TEST(ViewFit, TheTitleScreenTakesNoFitThatWasConsumedBefore) {
    GameHarness game;
    game.launchToTitle();
    game.tapNode(*game.layer<Main_Screen>()->playButton);
    game.advance(4.0);
    // The level screen uses up this request, so the flag is already clear when the title screen is
    // built next.
    requestViewScale("79");
    game.advance(0.6);
    EXPECT_FLOAT_EQ(game.layer<engine::Layer>()->getScaleY(), 0.8f);
    game.back(); // the level screen's back key: straight to the title screen
    game.frames(1);
    ASSERT_EQ(game.screen(), "Main_Screen");
    EXPECT_FLOAT_EQ(game.layer<Main_Screen>()->getScaleY(), 1.0f);
}

TEST(ScreenMetrics, DesignUnitsMapOntoTheWindow) {
    // The design is 768 by 1024 units and the window 320 by 568, so the two axes scale
    // differently, by about 0.417 and 0.555.
    EXPECT_FLOAT_EQ(POSX, 320.0f / 768.0f);
    EXPECT_FLOAT_EQ(POSY, 568.0f / 1024.0f);
    EXPECT_FLOAT_EQ(meanScale(), (POSX + POSY) / 2);
    EXPECT_EQ(designPoint(384, 512), engine::Point(160, 284));
    // A landscape window takes the other branches.
    EXPECT_FLOAT_EQ(posXFor(1024, 768), 1.0f);
    // Here the design's sides are swapped: 1024 is divided by 1024 and 768 by 768, which gives 1
    // on both axes.
    EXPECT_FLOAT_EQ(posYFor(1024, 768), 1.0f);
}
