// The whole spa played through: every job in different orders, the celebration, and a long
// session that must not pile up nodes or actions.
#include "GameState.h"
#include "ScreenTimings.h"
#include "SettingPanel.h"
#include "SpaPlay.h"
#include "counting.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

using ::testing::Contains;
using ::testing::Not;

namespace {

bool allFlagsSetButTheCelebrated(const SpaView& spa) {
    for (std::uint8_t flag :
         {spa.pinkMaskDone, spa.yellowMaskDone, spa.blueWashDone, spa.pinkWashDone, spa.yellowWashDone, spa.towel1Done,
          spa.towel2Done, spa.towel3Done, spa.towel5Done, spa.towel6Done, spa.eyePadsOnDone, spa.eyePadsOffDone,
          spa.pimplesDone, spa.steamDone, spa.eyebrowsDone})
        if (!flag) return false;
    return true;
}

// The celebration has run: the panel is open and its menu button pulses.
bool celebrating(const SpaView& spa) {
    const SettingPanel* panel = spa.panel();
    return spa.phaseOpen == 0 && Menu_Open_Close == 2 && panel->menuItem->getNumberOfRunningActions() == 1 &&
           panel->menuHolder->isTouchEnabled();
}

struct Tree {
    std::size_t nodes = 0;
    std::size_t actions = 0;
};

Tree measure(const engine::Node& node) {
    Tree tree{1, node.getNumberOfRunningActions()};
    for (const auto& child : node.getChildren()) {
        const Tree below = measure(*child);
        tree.nodes += below.nodes;
        tree.actions += below.actions;
    }
    return tree;
}

} // namespace

TEST(SpaPlayThrough, EveryJobInAnyOrderCelebratesOnceAfterTheLast) {
    using J = SpaJob;
    const std::vector<std::vector<SpaJob>> orders = {
        {J::BlueMask, J::PinkMask, J::YellowMask, J::Eyebrows, J::Pimples, J::PadsOn, J::PadsOff, J::Towel5, J::Steam,
         J::Towel6},
        {J::Steam, J::Towel6, J::Towel5, J::Pimples, J::Eyebrows, J::YellowMask, J::PinkMask, J::BlueMask, J::PadsOn,
         J::PadsOff},
        {J::BlueMask, J::YellowMask, J::Pimples, J::PadsOn, J::PadsOff, J::Towel5, J::Steam, J::Towel6, J::PinkMask},
        {J::Towel5, J::PadsOn, J::PadsOff, J::Pimples, J::Eyebrows, J::YellowMask, J::PinkMask, J::BlueMask, J::Steam,
         J::Towel6},
    };
    for (const auto& order : orders) {
        std::ostringstream name;
        for (SpaJob job : order) name << spaJobName(job) << (job == order.back() ? "" : ", ");
        SCOPED_TRACE(name.str());
        GameHarness game;
        SpaView* spa = enterSpa(game);
        ASSERT_NE(spa, nullptr);
        SpaPlay child(game, *spa);

        for (std::size_t i = 0; i + 1 < order.size(); ++i) {
            child.doJob(order[i]);
            ASSERT_EQ(spa->phaseOpen, 1) << "celebrated before the last job, after " << spaJobName(order[i]);
        }
        game.clearRecords();
        child.doJob(order.back());
        game.advance(1.0);
        EXPECT_TRUE(allFlagsSetButTheCelebrated(*spa));
        EXPECT_TRUE(celebrating(*spa));
        EXPECT_EQ(countOf(game.effects(), "MY FACE LOOKS MUCH BETTER .mp3"), 1u);

        // More play after the celebration celebrates nothing more.
        child.toPage(0);
        child.brushMask(0);
        game.advance(1.0);
        EXPECT_EQ(spa->blueMaskDone, 1);
        EXPECT_EQ(countOf(game.effects(), "MY FACE LOOKS MUCH BETTER .mp3"), 1u);
        EXPECT_EQ(spa->panel()->menuItem->getNumberOfRunningActions(), 1u);
    }
}

TEST(SpaPlayThrough, TheCelebrationWaitsForAPanelStillFoldingToOpen) {
    GameHarness game;
    SpaView* spa = enterSpa(game);
    ASSERT_NE(spa, nullptr);
    SpaPlay child(game, *spa);
    using J = SpaJob;
    for (SpaJob job : {J::BlueMask, J::PinkMask, J::YellowMask, J::Pimples, J::Towel5, J::Steam, J::Towel6, J::PadsOn})
        child.doJob(job);

    // The last job's timer comes due while the settings button folds the panel away.
    child.pick(15);
    child.moveTo(450, 650);
    child.lift();
    SettingPanel* panel = spa->panel();
    game.tapNode(*panel->settingItem);
    game.advance(kPanelOpenSeconds + kSettleSeconds);
    game.tapNode(*panel->settingItem);
    ASSERT_EQ(Menu_Open_Close, 1);
    game.advance(0.7); // 1.5 s after the pads began to slide, within the 0.8 s fold
    ASSERT_EQ(spa->phaseOpen, 0) << "the pads came off while the panel folded";
    ASSERT_GT(panel->settingItem->getNumberOfRunningActions(), 0u);

    game.advance(kPanelCloseSeconds + kPanelOpenSeconds);
    EXPECT_TRUE(celebrating(*spa));
}

TEST(SpaPlayThrough, ALongSessionKeepsTheSceneTheSameSize) {
    GameHarness game;
    SpaView* spa = enterSpa(game);
    ASSERT_NE(spa, nullptr);
    SpaPlay child(game, *spa);
    const auto cycle = [&] {
        // Page 1: a dab of mask washed off by lifting the shower, the towel after it.
        child.toPage(0);
        child.pick(1);
        child.moveTo(480, 560);
        child.lift();
        child.pick(3);
        child.moveTo(450, 620);
        child.lift();
        child.dryWithTowel(2);
        // Page 5: the pads on and washed off, the towel after them.
        child.toPage(4);
        child.layPads();
        child.washPadsOff();
        child.dryWithTowel(14);
        game.advance(2.0); // the last bursts play out
    };
    for (int i = 0; i < 5; ++i) cycle();
    const Tree early = measure(*spa);
    for (int i = 5; i < 50; ++i) cycle();
    const Tree late = measure(*spa);
    EXPECT_EQ(late.nodes, early.nodes);
    EXPECT_EQ(late.actions, early.actions);
    EXPECT_EQ(spa->towel1Done, 1);
    EXPECT_EQ(spa->eyePadsOffDone, 1);
}
