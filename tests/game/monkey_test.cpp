// Random play: taps, drags, back keys, trips to the background and view-fit requests at random
// design points and times, across every screen the game reaches. Nothing may crash, hang or log a
// fault; the walk must reach every screen; and afterwards the game must still answer a child's
// taps. GLIMMER_SOAK_MINUTES makes the run longer.

#include "GameHarness.h"
#include "GameState.h"
#include "Main_Screen.h"
#include "ScreenTimings.h"
#include "counting.h"
#include "platform/ViewFit.h"

#include <engine/random.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

using ::testing::IsEmpty;
using ::testing::IsSupersetOf;

namespace {

double soakMinutes(double fallback) {
    const char* text = std::getenv("GLIMMER_SOAK_MINUTES");
    return text ? std::atof(text) : fallback;
}

// The log's fault lines since the last call, with the frame they were seen at; the log is emptied
// so that a long soak stays within its last 10,000 lines.
void takeErrorLines(int frame, std::vector<std::string>& errors) {
    for (const std::string& line : engine::logLines())
        if (isErrorLine(line)) errors.push_back("frame " + std::to_string(frame) + ": " + line);
    engine::clearLog();
}

// Back keys until the title screen shows without its pop-up, each after the longest time a
// screen holds its back key off.
void backToTitle(GameHarness& game) {
    for (int tries = 0; tries < 10; ++tries) {
        if (game.screen() == "Main_Screen" && !isOpenMultiLanguage) return;
        game.advance(kPhotoShootBackKeyOnSeconds + kSettleSeconds);
        game.back();
    }
}

} // namespace

TEST(Monkey, RandomPlayNeverStopsTheGame) {
    GameHarness game;
    game.launch();
    engine::Random dice(20261223);
    std::set<std::string> visited;
    std::vector<std::string> errors;

    const int frames = static_cast<int>(soakMinutes(20.0) * 60 * 60);
    for (int frame = 0; frame < frames;) {
        const float x = static_cast<float>(dice.nextBelow(768));
        const float y = static_cast<float>(dice.nextBelow(1024));
        const unsigned roll = dice.nextBelow(100);
        if (roll == 0) {
            game.back();
        } else if (roll == 1) {
            game.session().enterBackground();
            game.frames(3);
            game.session().enterForeground();
        } else if (roll == 2) {
            requestViewScale(std::to_string(static_cast<int>(dice.nextBelow(200)) - 100));
        } else if (roll < 10) {
            game.touchDown(x, y);
            for (int step = 0; step < 10; ++step) {
                game.touchMove(x + step * 20.0f, y - step * 15.0f);
                game.frames(1);
            }
            game.touchUp(x + 200.0f, y - 150.0f);
        } else {
            game.tap(x, y);
        }
        const int pause = static_cast<int>(dice.nextBelow(90));
        game.frames(pause);
        frame += pause + 2;
        visited.insert(game.screen());
        ASSERT_FALSE(game.screen().empty());
        takeErrorLines(frame, errors);
    }
    EXPECT_THAT(errors, IsEmpty());
    // Every screen a child reaches by tapping around, or the walk tested little.
    EXPECT_THAT(visited, IsSupersetOf({"SplashScreen", "Main_Screen", "Level_Screen", "SpaView", "Phase3_Make_Up",
                                       "Phase3_Dressup", "Phase4_HiddenObject", "photoShoot"}));

    // After the storm the game still answers: back to the title at full height, then a scripted
    // tap reaches the level screen and another a phase.
    requestViewScale("99");
    backToTitle(game);
    ASSERT_EQ(game.screen(), "Main_Screen");
    game.advance(kTitleTouchesOnSeconds + kSettleSeconds);
    game.tapNode(*game.layer<Main_Screen>()->playButton);
    game.advance(kLevelTouchesOnSeconds + kSettleSeconds);
    ASSERT_EQ(game.screen(), "Level_Screen");
    EXPECT_NE(game.enterPhaseFromLevel(Phase::MakeUp), nullptr);
    takeErrorLines(frames, errors);
    EXPECT_THAT(errors, IsEmpty());
}
