// Random play: taps, drags, back keys, trips to the background and view-fit requests at random
// design points and times, across every screen the game reaches. Nothing may crash, hang or log a
// fault; the walk must reach every screen; and afterwards the game must still answer a child's
// taps. The hostile walk aims at buttons, bursts back keys, doubles the lifecycle calls, sends
// junk view-fit text and odd frame times, loses the drawing context and takes screenshots, and
// the settings file must stay readable throughout.
//
// GLIMMER_SOAK_MINUTES makes a walk longer, GLIMMER_MONKEY_SEED picks its dice (each walk prints
// the seed it used, so a failure can be played again); scripts/soak.sh runs long walks of several
// seeds.

#include "GameHarness.h"
#include "GameState.h"
#include "Main_Screen.h"
#include "ScreenTimings.h"
#include "counting.h"
#include "files.h"
#include "platform/VideoAd.h"
#include "platform/ViewFit.h"

#include <engine/menu_item.h>
#include <engine/random.h>
#include <engine/settings.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

using ::testing::IsEmpty;
using ::testing::IsSupersetOf;

namespace {

double soakMinutes(double fallback) {
    const char* text = std::getenv("GLIMMER_SOAK_MINUTES");
    return text && *text ? std::atof(text) : fallback;
}

// The walk's seed: GLIMMER_MONKEY_SEED, else `fallback`; printed so that a failing walk can be
// played again.
std::uint64_t monkeySeed(std::uint64_t fallback) {
    const char* text = std::getenv("GLIMMER_MONKEY_SEED");
    const std::uint64_t seed = text && *text ? std::strtoull(text, nullptr, 0) : fallback;
    std::printf("monkey seed %llu (GLIMMER_MONKEY_SEED=%llu plays this walk again)\n",
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed));
    return seed;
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

// After the storm the game still answers: back to the title at full height, then a scripted tap
// reaches the level screen and another a phase.
void expectTheGameStillAnswers(GameHarness& game) {
    requestViewScale("99");
    backToTitle(game);
    ASSERT_EQ(game.screen(), "Main_Screen");
    game.advance(kTitleTouchesOnSeconds + kSettleSeconds);
    game.tapNode(*game.layer<Main_Screen>()->playButton);
    game.advance(kLevelTouchesOnSeconds + kSettleSeconds);
    ASSERT_EQ(game.screen(), "Level_Screen");
    EXPECT_NE(game.enterPhaseFromLevel(Phase::MakeUp), nullptr);
}

// Every screen a child reaches by tapping around, or the walk tested little.
const std::vector<std::string> kEveryScreen = {"SplashScreen",   "Main_Screen",    "Level_Screen",        "SpaView",
                                               "Phase3_Make_Up", "Phase3_Dressup", "Phase4_HiddenObject", "photoShoot"};

// The visible nodes of the running scene that have a size: what a child's finger can aim at.
void collectTargets(const engine::Node& node, std::vector<const engine::Node*>& out) {
    for (const auto& child : node.getChildren()) {
        if (!child->isVisible()) continue;
        if (child->getContentSize().width > 0 && child->getContentSize().height > 0) out.push_back(child.get());
        collectTargets(*child, out);
    }
}

// The settings file as a later launch reads it: whole, of its format, with a language pick that
// has its id, and never set aside.
void expectSettingsFileSound(const std::string& writableDir, int frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    const std::string path = writableDir + "/settings.json";
    EXPECT_FALSE(std::filesystem::exists(path + engine::SettingsStore::kDamagedSuffix));
    const nlohmann::json doc = nlohmann::json::parse(readFile(path), nullptr, false);
    ASSERT_TRUE(doc.is_object()) << readFile(path);
    EXPECT_EQ(doc.value("format", nlohmann::json()), "glimmer-fete settings");
    EXPECT_EQ(doc.value("version", nlohmann::json()), 1);
    const nlohmann::json values = doc.value("values", nlohmann::json());
    ASSERT_TRUE(values.is_object());
    if (values.value("IsLocalAppLanguage", false)) {
        ASSERT_TRUE(values.contains("MyMultiLanguageID"));
        const auto id = values["MyMultiLanguageID"];
        ASSERT_TRUE(id.is_number_integer());
        EXPECT_GE(id.get<int>(), 0);
        EXPECT_LE(id.get<int>(), 10);
    }
}

// View-fit text as a broken Java layer might send it.
std::string junkViewFit(engine::Random& dice) {
    static const char* const kTexts[] = {
        "",       "-",  "+",    "abc",   "99999999999999999999", "-99999999999999999999", "0", "-0", "1e9", "nan",
        " 89 % ", "-1", "-100", "100000"};
    if (dice.nextBelow(2) == 0) return kTexts[dice.nextBelow(sizeof kTexts / sizeof *kTexts)];
    std::string text(dice.nextBelow(12), ' ');
    for (char& c : text) c = static_cast<char>(dice.nextBelow(256));
    return text;
}

} // namespace

TEST(Monkey, RandomPlayNeverStopsTheGame) {
    GameHarness game;
    game.launch();
    engine::Random dice(monkeySeed(20261223));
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
    EXPECT_THAT(visited, IsSupersetOf(kEveryScreen));
    expectTheGameStillAnswers(game);
    takeErrorLines(frames, errors);
    EXPECT_THAT(errors, IsEmpty());
}

TEST(Monkey, HostilePlayKeepsTheGameAnsweringAndItsSettingsReadable) {
    GameHarness game;
    game.launch();
    engine::Random dice(monkeySeed(20261224));
    std::set<std::string> visited;
    std::vector<std::string> errors;
    constexpr double kOddFrameTimes[] = {
        0, -1, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e30, 3600};

    const int frames = static_cast<int>(soakMinutes(20.0) * 60 * 60);
    int events = 0;
    for (int frame = 0; frame < frames; ++events) {
        const unsigned roll = dice.nextBelow(100);
        int spent = 2;
        if (roll < 35) {
            // A finger aimed at something on the screen: buttons far more often than at random.
            std::vector<const engine::Node*> targets;
            if (auto* scene = engine::Director::instance().getRunningScene()) collectTargets(*scene, targets);
            std::vector<const engine::Node*> items;
            for (const engine::Node* n : targets)
                if (dynamic_cast<const engine::MenuItem*>(n)) items.push_back(n);
            const auto& pool = !items.empty() && dice.nextBelow(2) == 0 ? items : targets;
            if (!pool.empty() && pool.front()->getParent()) game.tapNode(*pool[dice.nextBelow(pool.size())]);
        } else if (roll < 55) {
            game.tap(static_cast<float>(dice.nextBelow(768)), static_cast<float>(dice.nextBelow(1024)));
        } else if (roll < 62) {
            const int presses = 2 + static_cast<int>(dice.nextBelow(5));
            for (int i = 0; i < presses; ++i) engine::Director::instance().backKey();
            game.frames(1);
            spent = 1;
        } else if (roll < 67) {
            // Lifecycle calls twice over, or one without the other.
            const unsigned how = dice.nextBelow(3);
            if (how != 2) game.session().enterBackground();
            if (how == 0) game.session().enterBackground();
            game.frames(2);
            game.session().enterForeground();
            if (how != 1) game.session().enterForeground();
        } else if (roll < 72) {
            requestViewScale(junkViewFit(dice));
            requestViewScale("99"); // a later proper request puts the view back
        } else if (roll < 75) {
            game.session().frame(kOddFrameTimes[dice.nextBelow(6)]);
            spent = 1;
        } else if (roll == 75) {
            game.session().restoreContext();
        } else if (roll == 76) {
            if (dice.nextBelow(2) == 0)
                reportVideoAdAvailable();
            else
                reportVideoAdShown();
        } else if (roll == 77) {
            EXPECT_GT(game.screenshot().width, 0);
        } else {
            const float x = static_cast<float>(dice.nextBelow(768));
            const float y = static_cast<float>(dice.nextBelow(1024));
            game.touchDown(x, y);
            game.touchMove(x + 40.0f, y + 40.0f);
            game.frames(1);
            game.touchUp(x + 40.0f, y + 40.0f);
        }
        const int pause = static_cast<int>(dice.nextBelow(60));
        game.frames(pause);
        frame += pause + spent;
        visited.insert(game.screen());
        ASSERT_FALSE(game.screen().empty());
        takeErrorLines(frame, errors);
        if (events % 200 == 0) expectSettingsFileSound(game.writableDir(), frame);
    }
    expectSettingsFileSound(game.writableDir(), frames);
    EXPECT_THAT(errors, IsEmpty());
    EXPECT_THAT(visited, IsSupersetOf(kEveryScreen));
    expectTheGameStillAnswers(game);
    takeErrorLines(frames, errors);
    EXPECT_THAT(errors, IsEmpty());
}
