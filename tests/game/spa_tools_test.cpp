// Each spa tool driven as a child does: down on its tray item, along the face, up.
#include "MenuTouchDown2.h"
#include "SpaPlay.h"
#include "counting.h"

#include <engine/log.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using engine::Point;
using ::testing::Contains;
using ::testing::Not;

namespace {

using Op = engine::RecordingAudio::Op;

// Counts the drops by visibility. The cast brings std::count_if's wider signed result back to the
// int the tests compare with.
int visibleDrops(const SpaView& spa) {
    return static_cast<int>(
        std::count_if(spa.drops.begin(), spa.drops.end(), [](const engine::Sprite* d) { return d->isVisible(); }));
}

// The tool is back on the tray and the finger holds nothing.
void expectPutBack(const SpaView& spa, int tag) {
    // One tag indexes both arrays: bigTools has the tool as the finger carries it, trayItems the
    // same tool at rest. Just the second may be showing now.
    EXPECT_EQ(spa.toolTag, 0);
    EXPECT_FALSE(spa.bigTools[tag]->isVisible());
    EXPECT_TRUE(spa.trayItems[tag]->isVisible());
}

// One row for each mask, so that the same strokes can be run on all three.
struct MaskCase {
    const char* name;
    // Serves both as the index into masks and as the index of the page the mask is used on.
    int mask;
    int tag;
    const char* voice;
    // A pointer to member, so the row can name its flag before there is a spa to read it from.
    std::uint8_t SpaView::*done;
    // The height at which the brush goes back to the tray; smaller y is lower on the face.
    float backLine;
};

const MaskCase kMaskCases[] = {
    {"blue", 0, 1, "NICE FRAGRENECE OF THE MASK.mp3", &SpaView::blueMaskDone, 100},
    {"pink", 1, 4, "AW THAT'S A GREAT MASK .mp3", &SpaView::pinkMaskDone, 100},
    {"yellow", 2, 10, "NICE FRAGRENECE OF THE MASK.mp3", &SpaView::yellowMaskDone, 50},
};

} // namespace

TEST_F(SpaTest, AMaskBuildsUpOneStepAMovementAndIsPraisedOnce) {
    for (const MaskCase& c : kMaskCases) {
        SCOPED_TRACE(c.name);
        child->toPage(c.mask);
        game.clearRecords();
        engine::Sprite* mask = spa->masks[c.mask];
        child->pick(c.tag);
        child->moveTo(300, 560); // left of the line the brush works from: it only follows
        EXPECT_EQ(mask->getOpacity(), 0);
        // The brush is carried 30 to the left of the finger: 300 - 30 = 270.
        EXPECT_EQ(child->designOf(spa->bigTools[c.tag]).x, 270);

        // Each movement adds 1, so 255 of them take the opacity from 0 to its maximum, 255.
        for (int stroke = 0; stroke < 255; ++stroke) child->moveTo(480 + (stroke % 2) * 20.0f, 560);
        EXPECT_EQ(mask->getOpacity(), 255);
        // Reaching 255 does not finish the job. The next movement finds the mask full, sets the
        // flag and puts the brush away while the finger is still down.
        EXPECT_EQ(spa->*c.done, 0) << "full, not yet done";
        child->moveTo(480, 560);
        EXPECT_EQ(spa->*c.done, 1);
        expectPutBack(*spa, c.tag);
        child->moveTo(500, 560); // the finger is empty now
        child->lift();
        game.advance(0.1);
        EXPECT_EQ(countOf(game.effects(), c.voice), 1u);
        EXPECT_EQ(countOf(game.effects(), "particle 2.mp3"), 1u);
        EXPECT_NE(spa->lastBurst, nullptr);
        game.advance(2.0);
        EXPECT_EQ(spa->lastBurst, nullptr) << "the burst is gone once it has played";

        // Brushing the full mask again keeps it full and praises nothing more.
        game.clearRecords();
        child->pick(c.tag);
        child->moveTo(480, 560);
        child->lift();
        game.advance(0.1);
        // A full mask is not started again when its brush is picked, unlike the half-built one in
        // the next test.
        EXPECT_EQ(mask->getOpacity(), 255);
        EXPECT_THAT(game.effects(), Not(Contains(c.voice)));
        EXPECT_THAT(game.effects(), Not(Contains("particle 2.mp3")));
    }
}

TEST_F(SpaTest, ABrushGoesBackBelowItsLineAndAHalfMaskStartsAgain) {
    for (const MaskCase& c : kMaskCases) {
        SCOPED_TRACE(c.name);
        child->toPage(c.mask);
        child->pick(c.tag);
        for (int stroke = 0; stroke < 10; ++stroke) child->moveTo(480 + (stroke % 2) * 20.0f, 560);
        // Five above and then five below the line: for blue and pink 105 keeps the brush and 95
        // returns it, for yellow 55 and 45. Both points lie off the mask, so its opacity stays at
        // the 10 the strokes gave it.
        child->moveTo(480, c.backLine + 5);
        EXPECT_EQ(spa->toolTag, c.tag);
        child->moveTo(480, c.backLine - 5);
        expectPutBack(*spa, c.tag);
        child->lift();
        EXPECT_EQ(spa->masks[c.mask]->getOpacity(), 10);

        child->pick(c.tag);
        child->moveTo(480, 560);
        // Picking the brush again cleared the 10, so one stroke gives 1 and not 11.
        EXPECT_EQ(spa->masks[c.mask]->getOpacity(), 1) << "a half-built mask starts from nothing";
        child->lift();
    }
}

TEST(SpaTools, AShowerWashesAFullMaskOffWhetherTheFingerRestsOrMoves) {
    struct Case {
        const char* name;
        int page;
        bool moving;
    };
    // This array, the flags below and the shower tags further down are all indexed by page, 0 to
    // 2.
    const int towels[] = {2, 5, 11};
    const std::uint8_t SpaView::*washed[] = {&SpaView::blueWashDone, &SpaView::pinkWashDone, &SpaView::yellowWashDone};
    for (const Case& c :
         {Case{"blue, resting", 0, false}, Case{"blue, moving", 0, true}, Case{"pink, resting", 1, false},
          Case{"pink, moving", 1, true}, Case{"yellow, resting", 2, false}, Case{"yellow, moving", 2, true}}) {
        SCOPED_TRACE(c.name);
        // A new game for each case, so resting and moving both start from a face that was never
        // washed.
        GameHarness game;
        SpaView* spa = enterSpa(game);
        ASSERT_NE(spa, nullptr);
        SpaPlay child(game, *spa);
        child.toPage(c.page);
        child.brushMask(c.page);
        ASSERT_EQ(spa->trayMenus[towels[c.page]]->getOpacity(), 150) << "the towel waits for the shower";
        game.clearRecords();

        const int shower = std::array{3, 6, 12}[c.page];
        child.pick(shower);
        child.moveTo(450, 620);
        EXPECT_FALSE(spa->eyeLash->isVisible()) << "eyes shut under the water";
        // Both ways get the same 180 rounds. A resting finger sends no touch events, so the
        // washing has to go on with the passing frames and not only with movements.
        for (int frame = 0; frame < 180; ++frame) {
            if (c.moving)
                child.moveTo(450 + (frame % 2) * 20.0f, 620);
            else
                game.frames(1);
        }
        EXPECT_EQ(spa->masks[c.page]->getOpacity(), 0);
        EXPECT_EQ(spa->dirt[c.page]->getOpacity(), 0) << "the dirt under the mask goes with it";
        EXPECT_EQ(spa->*washed[c.page], 1);
        EXPECT_EQ(spa->trayMenus[towels[c.page]]->getOpacity(), 255);
        // The finger is not lifted until later: finishing the wash is what puts the shower back.
        expectPutBack(*spa, shower);
        EXPECT_FALSE(spa->showerParticle->isActive()) << "a shower on the tray sprays nothing";
        EXPECT_EQ(visibleDrops(*spa), 17);
        // A second start would leave a drop with two runs at once, so one action each shows that
        // the drops were started a single time.
        for (const engine::Sprite* drop : spa->drops) EXPECT_EQ(drop->getNumberOfRunningActions(), 1u);
        child.lift();
        game.advance(0.1);
        EXPECT_EQ(countOf(game.effects(), "particle 2.mp3"), 1u) << "one chime per wash";
    }
}

TEST_F(SpaTest, AShowerLiftedOverAThinMaskClearsItAndStartsTheDrops) {
    child->pick(1);
    // The finger stays on one point, yet each move event counts, which gives an opacity of 3.
    for (int stroke = 0; stroke < 3; ++stroke) child->moveTo(480, 560);
    child->lift();
    ASSERT_EQ(spa->masks[0]->getOpacity(), 3);

    child->pick(3);
    EXPECT_EQ(spa->showerFiveTouched, 0) << "the page-5 shower's place, but on page 1";
    // The water never meets the mask here, so neither the mask nor the drops change until the
    // lift. Lifting the shower then clears the remaining 3, shows the drops and wakes the towel.
    child->moveTo(250, 620); // spraying, but off the mask
    EXPECT_EQ(visibleDrops(*spa), 0);
    child->lift();
    EXPECT_EQ(spa->masks[0]->getOpacity(), 0);
    EXPECT_EQ(visibleDrops(*spa), 17);
    EXPECT_EQ(spa->trayMenus[2]->getOpacity(), 255);
    expectPutBack(*spa, 3);
}

TEST_F(SpaTest, ADimmedTowelStaysOnTheTray) {
    // Puts drops on the face without a shower, so there is something to wipe while the towel is
    // still dimmed.
    spa->showDrops(SpaView::DropExit::Fade);
    child->pick(2);
    // Aims 35 below each drop, the same offset at which a working towel wipes in the steam test
    // further down.
    for (const engine::Sprite* drop : spa->drops) child->moveTo(child->designOf(drop) - Point(0, 35));
    EXPECT_FALSE(spa->bigTools[2]->isVisible());
    EXPECT_EQ(visibleDrops(*spa), 17);
    child->lift();
    EXPECT_EQ(spa->toolTag, 0);
}

TEST_F(SpaTest, TheSeventeenthDropWipedDriesTheFace) {
    struct Case {
        int page;
        int tag;
        // A row with null expects the chime but names no voice.
        const char* voice; // null: none
        std::uint8_t SpaView::*done;
    };
    const Case cases[] = {
        {0, 2, "MY FACE LOOKS MUCH BETTER .mp3", &SpaView::towel1Done},
        {1, 5, "VERY GOOD .mp3", &SpaView::towel2Done},
        {2, 11, "WONDERFUL.mp3", &SpaView::towel3Done},
        {4, 14, nullptr, &SpaView::towel5Done},
        {5, 17, "MY FACE IS SO CLEAN NOW.mp3", &SpaView::towel6Done},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        child->toPage(c.page);
        // Its shower (or the steam) has done its work.
        spa->trayMenus[c.tag]->setOpacity(255);
        // Takes the place of the washing, so each towel can be tried without its mask and shower.
        spa->showDrops(SpaView::DropExit::Fade);
        game.clearRecords();
        child->dryWithTowel(c.tag);
        game.advance(0.1);
        EXPECT_EQ(spa->*c.done, 1);
        EXPECT_EQ(visibleDrops(*spa), 0);
        // There are seventeen drops but the count ends at 16: the last wipe finishes the job
        // instead of adding to it.
        EXPECT_EQ(spa->dropsWiped, 16);
        EXPECT_EQ(spa->dropsShown, 0);
        EXPECT_EQ(spa->trayMenus[c.tag]->getOpacity(), 150) << "dimmed until the next shower";
        expectPutBack(*spa, c.tag);
        EXPECT_EQ(countOf(game.effects(), "particle 2.mp3"), 1u);
        const std::size_t voices = c.voice ? countOf(game.effects(), c.voice) : 0;
        EXPECT_EQ(voices, c.voice ? 1u : 0u);
        // The rows run in order on one spa, so this must be checked at the first towel, before the
        // row for tag 5 sets the flag for good.
        if (c.tag == 2) {
            EXPECT_EQ(spa->eyebrowsDone, 0);
        }
        if (c.tag == 5) {
            EXPECT_EQ(spa->eyebrowsDone, 1) << "the page-2 towel counts for the brows";
        }
    }
}

TEST(SpaTools, EveryEyebrowHairIsPluckedOnceAndTheBrowsPraisedUnlessThePimplesWere) {
    for (bool pimplesFirst : {false, true}) {
        SCOPED_TRACE(pimplesFirst ? "pimples done first" : "brows first");
        GameHarness game;
        SpaView* spa = enterSpa(game);
        ASSERT_NE(spa, nullptr);
        SpaPlay child(game, *spa);
        child.toPage(3);
        if (pimplesFirst) child.removePimples();
        // Drops the sounds of the pimples, so the counts below belong to the brows alone.
        game.clearRecords();

        child.pluckEyebrows();
        game.advance(0.1);
        // Two brows of eight hairs each, which is why sixteen plucking sounds are expected below.
        for (const auto& side : spa->hairPlucked) EXPECT_EQ(std::count(side.begin(), side.end(), 1), 8);
        EXPECT_EQ(countOf(game.effects(), "eyebrow hair pick.mp3"), 16u);
        EXPECT_EQ(countOf(game.effects(), "particle 2.mp3"), 2u) << "a burst for each brow";
        // With the pimples already done the brows still count as done and still get their bursts;
        // only the voice is left out.
        EXPECT_EQ(countOf(game.effects(), "WOW MY EYE BROWS ARE IN SHAPE NOW.mp3"), pimplesFirst ? 0u : 1u);
        EXPECT_EQ(spa->eyebrowsDone, 1);
        expectPutBack(*spa, 7);
        EXPECT_TRUE(engine::logContains("RightEye 7"));

        game.clearRecords();
        // Goes over the same hairs again: a plucked hair is marked, so the second pass makes no
        // plucking sound.
        child.pluckEyebrows();
        EXPECT_THAT(game.effects(), Not(Contains("eyebrow hair pick.mp3")));
    }
}

TEST_F(SpaTest, AQuickStrokeAlongTheBrowPlucksTheHairsBetweenItsMovements) {
    child->toPage(3);
    child->pick(7);
    // The tips follow 190 left of and 30 above the finger, one movement behind: they stand left
    // of every left-brow hair, then right of every one.
    child->moveTo(420, 573);
    const Point firstTip = child->designOf(spa->tipSensor);
    EXPECT_NEAR(firstTip.x, 2, 0.5) << "100 left of the plucker's place on the tray";
    EXPECT_NEAR(firstTip.y, 320, 0.5);
    child->moveTo(420, 573);
    // The finger moves on, but the tips only reach its previous place: 420 - 190 = 230 and 573 -
    // 30 = 543, left of the brow, so nothing is plucked yet.
    child->moveTo(550, 573);
    const auto& left = spa->hairPlucked[0];
    EXPECT_EQ(std::count(left.begin(), left.end(), 1), 0);
    // Now the tips go from x 230 to 550 - 190 = 360 in one movement. Neither end stands on a hair,
    // so the four or more that go must have been found along the stretch between.
    child->moveTo(550, 573);
    EXPECT_GE(std::count(left.begin(), left.end(), 1), 4);
    child->lift();
}

TEST_F(SpaTest, SevenPimplesAndTheLastIsPraised) {
    child->toPage(3);
    child->pick(8);
    // Nothing is removed by this move, so all seven pimples are left for removePimples, which
    // picks the tool up again.
    child->moveTo(400, 300); // over no pimple: every hint shows
    for (const engine::Sprite* hint : spa->pimpleHints) EXPECT_TRUE(hint->isVisible());
    child->lift();
    child->removePimples();
    game.advance(0.1);
    EXPECT_EQ(spa->pimplesRemoved, 7);
    EXPECT_EQ(spa->pimplesDone, 1);
    EXPECT_EQ(countOf(game.effects(), "pimple remove.mp3"), 7u);
    EXPECT_EQ(countOf(game.effects(), "AW ALL THE PIMPLES ARE GONE .mp3"), 1u);
    for (const engine::Sprite* pimple : spa->pimples) EXPECT_FALSE(pimple->isVisible());
    // The hints shown earlier must go together with their pimples.
    for (const engine::Sprite* hint : spa->pimpleHints) EXPECT_FALSE(hint->isVisible());
    expectPutBack(*spa, 8);
}

TEST_F(SpaTest, SlicesLieOnFreeEyesOnly) {
    child->toPage(4);
    child->pick(13);
    child->moveTo(295, 433);
    child->lift();
    EXPECT_TRUE(spa->eyePadLeft->isVisible());
    EXPECT_FALSE(spa->trayItems[13]->isVisible()) << "the slice is on the eye, not on the tray";

    child->pick(18);
    // The slice is refused but not lost: it stays in the hand and padsPlaced stays at 1, so the
    // same finger can carry it on to the free eye without a new pick.
    child->moveTo(295, 433); // the left eye wears a pad already
    EXPECT_EQ(spa->toolTag, 18);
    EXPECT_TRUE(spa->cucumberInHand->isVisible());
    EXPECT_EQ(spa->padsPlaced, 1);
    child->moveTo(493, 434);
    child->lift();
    game.advance(0.1);
    EXPECT_TRUE(spa->eyePadRight->isVisible());
    // Set only once both eyes are covered, here by the second slice.
    EXPECT_EQ(spa->eyePadsOnDone, 1);
    EXPECT_EQ(countOf(game.effects(), "Cucumber put.mp3"), 2u);
    EXPECT_EQ(countOf(game.effects(), "particle 2.mp3"), 2u);
    EXPECT_TRUE(spa->eyeClosed->isVisible()) << "eyes shut under the pads";
}

TEST_F(SpaTest, TheShowerWashesEachPadOffOnceAndAPadLaidAgainStays) {
    child->toPage(4);
    child->layPads();
    game.clearRecords();
    child->pick(15);
    // The same place on the tray on page 1 leaves this at 0; only on this page does it mean the
    // shower for the pads.
    EXPECT_EQ(spa->showerFiveTouched, 1);
    for (int frame = 0; frame < 180; ++frame) {
        child->moveTo(440 + (frame % 2) * 20.0f, 650);
        // The water meets the pads on many frames in a row. More than one action would mean that a
        // pad already sliding off had been started again.
        EXPECT_LE(spa->eyePadLeft->getNumberOfRunningActions(), 1u);
        EXPECT_LE(spa->eyePadRight->getNumberOfRunningActions(), 1u);
    }
    child->lift();
    for (const engine::Sprite* drop : spa->drops) EXPECT_EQ(drop->getNumberOfRunningActions(), 1u) << "one run a drop";
    // Both pads go with a single sound.
    EXPECT_EQ(countOf(game.effects(), "Cucumber pick out.mp3"), 1u);
    EXPECT_EQ(spa->eyePadsOffDone, 1);
    // After the wash the slices are back on the tray and can be picked, and the towel is awake, so
    // the page can be played again.
    EXPECT_TRUE(spa->trayItems[13]->isVisible());
    EXPECT_TRUE(spa->trayItems[18]->isVisible());
    EXPECT_EQ(spa->trayMenus[14]->getOpacity(), 255);
    EXPECT_TRUE(spa->trayMenus[13]->isTouchEnabled());
    expectPutBack(*spa, 15);

    // Read after the wash, when the pad has been taken off. A slide still running would carry the
    // newly laid pad away from here within the three seconds that follow.
    const Point home = spa->eyePadLeft->getPosition();
    child->pick(13);
    child->moveTo(295, 433);
    child->lift();
    game.advance(3.0);
    EXPECT_TRUE(spa->eyePadLeft->isVisible());
    EXPECT_EQ(spa->eyePadLeft->getPosition(), home);
}

TEST_F(SpaTest, SteamHeldFourSecondsWetsTheFaceAndPutsTheSteamerBack) {
    child->toPage(5);
    child->pick(16);
    child->moveTo(400, 450);
    // The two waits stand on either side of four seconds: nothing at 3.9, done at 3.9 + 0.2 = 4.1.
    game.advance(3.9);
    EXPECT_EQ(spa->steamDone, 0);
    EXPECT_EQ(spa->trayMenus[17]->getOpacity(), 155);
    game.advance(0.2);
    EXPECT_EQ(spa->steamDone, 1);
    // The finger is still down, so it is the steam finishing that puts the steamer away.
    expectPutBack(*spa, 16);
    EXPECT_EQ(visibleDrops(*spa), 17);
    EXPECT_EQ(spa->trayMenus[17]->getOpacity(), 255);
    EXPECT_FALSE(spa->steamParticle->isActive());
    child->lift();
    game.advance(0.1);
    EXPECT_EQ(countOf(game.effects(), "AHA I LOVE THE STEAM .mp3"), 1u);

    // Away and back: the drops are gone, so the steam again, and then the towel.
    child->toPage(4);
    child->toPage(5);
    EXPECT_EQ(visibleDrops(*spa), 0);
    child->steam();
    child->dryWithTowel(17);
    EXPECT_EQ(spa->towel6Done, 1);
    // Counted over the whole test: the second steaming wets the face again but is not praised
    // again.
    EXPECT_EQ(countOf(game.effects(), "AHA I LOVE THE STEAM .mp3"), 1u);
}

TEST_F(SpaTest, SteamLetGoEarlyStillComes) {
    child->toPage(5);
    child->pick(16);
    child->moveTo(400, 450);
    game.advance(1.0);
    child->lift();
    // 1.0 + 3.1 = 4.1 seconds since the steam began, just past its four.
    game.advance(3.1);
    EXPECT_EQ(spa->steamDone, 1) << "the steam runs its course without the finger";
}

TEST_F(SpaTest, SteamLeftBehindOnItsPageTakesNoToolAway) {
    child->toPage(5);
    child->pick(16);
    child->moveTo(400, 450);
    child->lift();
    child->toPage(4);
    child->pick(15); // the page-5 shower held across the steam's due time
    // Long enough to pass the moment the steam would have finished. Finishing puts a tool back on
    // the tray, so steam that outlived its page could take the shower out of the hand.
    for (int frame = 0; frame < 300; ++frame) child->moveTo(440 + (frame % 2) * 20.0f, 560);
    EXPECT_EQ(spa->toolTag, 15);
    EXPECT_TRUE(spa->bigTools[15]->isVisible());
    // Leaving the page called the steam off; it did not finish unseen.
    EXPECT_EQ(spa->steamDone, 0);
    child->lift();
}

TEST_F(SpaTest, TheSteamFinishingLeavesTheTowelInTheFingerWorking) {
    child->toPage(5);
    child->pick(16);
    child->moveTo(400, 450);
    child->lift();
    child->pick(17); // still dimmed: it waits in the finger
    for (int frame = 0; frame < 250; ++frame) child->moveTo(400, 500);
    EXPECT_EQ(spa->steamDone, 1);
    // Finishing may put back only the steamer. The towel picked up in the meantime stays in the
    // hand, and wakes there without being picked again.
    EXPECT_EQ(spa->toolTag, 17);
    // Each stroke aims at the first drop still visible, or keeps the finger where it is if none
    // is. The loop ends when the towel leaves the hand, and the limit of 300 makes a towel that
    // never finishes fail the test instead of hanging it.
    for (int stroke = 0; stroke < 300 && spa->toolTag == 17; ++stroke) {
        const auto drop =
            std::find_if(spa->drops.begin(), spa->drops.end(), [](const engine::Sprite* d) { return d->isVisible(); });
        child->moveTo(drop == spa->drops.end() ? child->finger : child->designOf(*drop) - Point(0, 35));
    }
    child->lift();
    EXPECT_EQ(spa->towel6Done, 1);
}

TEST_F(SpaTest, WorkingSoundsStopButNeverAVoice) {
    child->toPage(1);
    child->brushMask(1);
    child->pick(6);
    // A quick hand: many movements within one frame wear the dirt off before the mask.
    for (int stroke = 0; stroke < 100; ++stroke) game.touchMove(450 + (stroke % 2) * 20.0f, 620);
    game.frames(1);
    ASSERT_EQ(spa->pinkWashDone, 1);
    EXPECT_EQ(spa->dirt[1]->getOpacity(), 0);
    EXPECT_EQ(spa->masks[1]->getOpacity(), 0);
    child->lift();
    // Picking and dropping a tool is a moment when working sounds are stopped, so the voice is
    // most at risk here.
    child->pick(5); // the towel, picked and dropped while the princess speaks
    child->moveTo(400, 500);
    child->lift();
    game.advance(1.0);

    // A reference to the live list, and voice points into it, so nothing may be played or stopped
    // until the loop is done.
    const auto& calls = game.audio().getCalls();
    const auto voice = std::find_if(calls.begin(), calls.end(), [](const engine::RecordingAudio::Call& call) {
        return call.op == Op::PlayEffect && call.file == "SHOWER AGAIN .mp3";
    });
    // Must hold before the loop, which starts one past the voice.
    ASSERT_NE(voice, calls.end());
    for (auto call = voice + 1; call != calls.end(); ++call) {
        // Stopping everything names no id but would silence the voice too, so it is ruled out
        // altogether. Stopping a single effect is fine as long as its id is not the voice's.
        EXPECT_NE(call->op, Op::StopAllEffects);
        EXPECT_FALSE(call->op == Op::StopEffect && call->id == voice->id) << "the voice was cut";
    }
    EXPECT_TRUE(engine::logContains("---------Shower two Complete-------"));
}
