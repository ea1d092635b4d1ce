// Random play: taps, drags, back keys, trips to the background and view-fit requests at random
// design points and times, across every screen the game reaches. Nothing may crash or hang, and
// the game must keep running a screen. GLIMMER_SOAK_MINUTES makes the run longer.

#include "GameHarness.h"
#include "platform/ViewFit.h"

#include <engine/random.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace {

double soakMinutes(double fallback) {
    const char* text = std::getenv("GLIMMER_SOAK_MINUTES");
    return text ? std::atof(text) : fallback;
}

} // namespace

TEST(Monkey, RandomPlayNeverStopsTheGame) {
    GameHarness game;
    game.launch();
    engine::Random dice(20261223);
    std::set<std::string> visited;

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
    }
    // The walk must have left the title screen, or it tested little.
    EXPECT_GE(visited.size(), 4u);
    for (const std::string& screen : visited) std::printf("visited %s\n", screen.c_str());
}
