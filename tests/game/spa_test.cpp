// The spa as a scene: when it starts listening, its tray pages, what leaving a page undoes, the
// voice queue and the back key.
#include "GameState.h"
#include "Level_Screen.h"
#include "MenuTouchDown2.h"
#include "ScreenTimings.h"
#include "SpaPlay.h"
#include "counting.h"

#include <engine/log.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using engine::Point;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

using Op = engine::RecordingAudio::Op;

// A page counts by its position alone: one at the origin is on show, and one in the middle of its
// slide is not. Callers therefore wait out the slide before they count.
int pagesOnShow(const SpaView& spa) {
    int shown = 0;
    for (const engine::Layer* page : spa.pageLayers) shown += page->getPosition() == Point(0, 0);
    return shown;
}

} // namespace

// Checks both limits from the start of the fade, first by trying too early and then by repeating
// the same actions once the spa listens.
TEST(SpaScene, TheTrayWaitsFiveSecondsAndTheBackKeyTwo) {
    GameHarness game;
    game.toLevelScreen();
    game.tapNode(*game.layer<Level_Screen>()->spaButton); // the spa is built as the fade starts
    auto* spa = game.layer<SpaView>();
    ASSERT_NE(spa, nullptr);
    SpaPlay child(game, *spa);

    game.advance(kRoundFadeSeconds + kSettleSeconds);
    game.back(); // too early
    EXPECT_EQ(game.screen(), "SpaView");

    // A brush picked before the layer listens is never moved by the same finger later.
    child.pick(1);
    child.moveTo(480, 560);
    EXPECT_EQ(spa->toolTag, 0);
    // The fade and the settling time have already passed, so this brings the total to
    // kSpaTouchesOnSeconds + kSettleSeconds, just beyond the moment the layer starts to listen.
    game.advance(kSpaTouchesOnSeconds - kRoundFadeSeconds);
    child.moveTo(500, 560);
    EXPECT_EQ(spa->toolTag, 0);
    EXPECT_FALSE(spa->bigTools[1]->isVisible());
    EXPECT_EQ(spa->masks[0]->getOpacity(), 0);
    child.lift();
    EXPECT_EQ(countOf(game.effects(), "AW I NEED SOME TREATMENT FOR THE FACE.mp3"), 1u);

    // Once it listens, the same tray answers.
    child.pick(1);
    child.moveTo(480, 560);
    EXPECT_EQ(spa->toolTag, 1);
    // One movement adds one step of opacity, so 1 means that just this stroke counted and the
    // earlier ones left nothing.
    EXPECT_EQ(spa->masks[0]->getOpacity(), 1);
    child.lift();

    game.back();
    game.frames(1);
    EXPECT_EQ(game.screen(), "Level_Screen");
    EXPECT_TRUE(engine::logContains("Key Back of SpaView zorbel"));
}

TEST_F(SpaTest, PagesTurnWithinTheirEndsAndNotWhileTheButtonPresses) {
    game.tap(SpaPlay::kPrev.x, SpaPlay::kPrev.y); // the first page has no page before it
    EXPECT_EQ(spa->pageIndex, 0);
    EXPECT_THAT(game.effects(), Not(Contains("other button.mp3")));

    game.tap(SpaPlay::kNext.x, SpaPlay::kNext.y);
    game.tap(SpaPlay::kNext.x, SpaPlay::kNext.y); // still pressing
    // The second tap came during the press and was dropped, so the index is 1 and not 2. pageIndex
    // counts from 0 and pageNumber from 1.
    EXPECT_EQ(spa->pageIndex, 1);
    EXPECT_EQ(spa->pageNumber, 2);
    EXPECT_EQ(spa->prevItem->getOpacity(), 255);

    child->toPage(5);
    EXPECT_EQ(spa->nextItem->getOpacity(), 100);
    game.tap(SpaPlay::kNext.x, SpaPlay::kNext.y);
    game.advance(0.6);
    EXPECT_EQ(spa->pageIndex, 5);
    // One turn from page 0 to 1 and four more to 5 make five clicks. The taps at either end and
    // the one during the press are silent.
    EXPECT_EQ(countOf(game.effects(), "other button.mp3"), 5u);
    EXPECT_EQ(countLines(engine::logLines(), ":: which_page"), 5u);

    child->toPage(0);
    EXPECT_EQ(spa->prevItem->getOpacity(), 100);
    EXPECT_EQ(spa->nextItem->getOpacity(), 255);
    EXPECT_EQ(pagesOnShow(*spa), 1);
    EXPECT_EQ(spa->pageLayers[0]->getPosition(), Point(0, 0));
}

// The second turn begins while the first still slides. A slide left running could carry a page to
// or from the origin afterwards, so both the number of pages there and which one it is are
// checked.
TEST_F(SpaTest, QuickTurnsBackAndForthLeaveOnePageOnShow) {
    struct Case {
        const char* name;
        int start;
        Point first, second;
    };
    for (const Case& c : {Case{"next then previous", 0, SpaPlay::kNext, SpaPlay::kPrev},
                          Case{"previous then next", 2, SpaPlay::kPrev, SpaPlay::kNext}}) {
        SCOPED_TRACE(c.name);
        child->toPage(c.start);
        game.tap(c.first.x, c.first.y);
        game.frames(4); // well inside the first page's 0.3 s slide
        game.tap(c.second.x, c.second.y);
        game.advance(0.6);
        EXPECT_EQ(spa->pageIndex, c.start);
        EXPECT_EQ(pagesOnShow(*spa), 1);
        EXPECT_EQ(spa->pageLayers[c.start]->getPosition(), Point(0, 0));
    }
}

TEST_F(SpaTest, LeavingAPagePutsItBackInOrder) {
    struct Case {
        int page;
        const char* log;
        // Indices into masks; a mask not listed must keep the 200 it was given.
        std::vector<int> masksCleared;
        // Tags of the towels that go back to 155; the others must stay at 255.
        std::vector<int> towelsDimmed;
        bool slicesBack;
    };
    // For example, leaving page index 4 clears masks[2] but not 0 or 1, dims towels 11 and 17 but
    // not 2, 5 or 14, and does not bring the slices back.
    const Case cases[] = {
        {0, "--------Page 1-------", {0}, {5}, false},      {1, "--------Page 2-------", {1}, {2}, false},
        {2, "--------Page 3-------", {2}, {11, 5}, false},  {3, "--------Page 4-------", {}, {14}, true},
        {4, "--------Page 5-------", {2}, {11, 17}, false}, {5, "--------Page 6-------", {}, {14}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        child->toPage(c.page);
        // What a visit may leave behind: masks on, towels unlocked, drops running, pads on the
        // eyes, slices off the tray and the slices' menus asleep.
        for (engine::Sprite* mask : spa->masks) mask->setOpacity(200);
        for (int towel : {2, 5, 11, 14, 17}) spa->trayMenus[towel]->setOpacity(255);
        spa->showDrops(SpaView::DropExit::Fade);
        spa->eyePadLeft->setVisible(true);
        spa->eyePadRight->setVisible(true);
        spa->trayItems[13]->setVisible(false);
        spa->trayItems[18]->setVisible(false);
        spa->trayMenus[13]->setTouchEnabled(false);
        // Without this the lines logged while turning to the page could satisfy the check below.
        engine::clearLog();

        // Page index 5 is the last and has no next page, so it is left backwards.
        const Point leave = c.page < 5 ? SpaPlay::kNext : SpaPlay::kPrev;
        game.tap(leave.x, leave.y);
        EXPECT_TRUE(engine::logContains(c.log));
        for (int m = 0; m < 3; ++m) {
            const bool cleared = std::find(c.masksCleared.begin(), c.masksCleared.end(), m) != c.masksCleared.end();
            EXPECT_EQ(spa->masks[m]->getOpacity(), cleared ? 0 : 200) << "mask " << m;
        }
        for (int towel : {2, 5, 11, 14, 17}) {
            const bool dimmed = std::find(c.towelsDimmed.begin(), c.towelsDimmed.end(), towel) != c.towelsDimmed.end();
            EXPECT_EQ(spa->trayMenus[towel]->getOpacity(), dimmed ? 155 : 255) << "towel " << towel;
        }
        // Checked before the slide is waited out: the drops go as the page is left, even though
        // they were shown with a fade.
        EXPECT_EQ(spa->dropsShown, 0);
        for (engine::Sprite* drop : spa->drops) EXPECT_FALSE(drop->isVisible());
        EXPECT_FALSE(spa->eyePadLeft->isVisible());
        EXPECT_FALSE(spa->eyePadRight->isVisible());
        EXPECT_EQ(spa->trayItems[13]->isVisible(), c.slicesBack);
        EXPECT_EQ(spa->trayMenus[13]->isTouchEnabled(), c.slicesBack);
        EXPECT_EQ(spa->toolTag, 0);
        // Lets the turn finish before the next case turns pages again.
        game.advance(0.6);
    }
}

// voiceCode is a request: audioSound plays its line and sets it back to 0. The effect's id stays
// in voiceEffect so that the next line can stop it.
TEST_F(SpaTest, TheVoiceQueuePlaysKnownLinesAndIgnoresOthers) {
    spa->voiceCode = 9;
    spa->audioSound();
    EXPECT_THAT(game.effects(), ElementsAre("AW ALL THE PIMPLES ARE GONE .mp3"));
    EXPECT_EQ(spa->voiceCode, 0);
    const unsigned first = spa->voiceEffect;

    spa->voiceCode = 16; // the next line cuts the one before
    spa->audioSound();
    const auto& calls = game.audio().getCalls();
    ASSERT_GE(calls.size(), 2u);
    // The last two calls must be a stop carrying the first line's id and then the new play, in
    // that order, so two voices never overlap.
    EXPECT_EQ(calls[calls.size() - 2].op, Op::StopEffect);
    EXPECT_EQ(calls[calls.size() - 2].id, first);
    EXPECT_EQ(game.effects().back(), "MY FACE LOOKS MUCH BETTER .mp3");

    // A code without a line is left as it stands, with no call to the audio. Code 1 below differs:
    // it is known and goes back to 0, but has nothing to play.
    for (int unknown : {0, 20, -3}) {
        SCOPED_TRACE(unknown);
        game.clearRecords();
        spa->voiceCode = unknown;
        spa->audioSound();
        EXPECT_THAT(game.audio().getCalls(), IsEmpty());
        EXPECT_EQ(spa->voiceCode, unknown);
    }
    spa->voiceCode = 1; // clears the queue, silently
    spa->audioSound();
    EXPECT_THAT(game.audio().getCalls(), IsEmpty());
    EXPECT_EQ(spa->voiceCode, 0);
}
