/*
 * Plays the hidden object room through a GameHarness that taps, advances time and records sounds,
 * bridge calls and log lines. An object goes from kHidden to kFlying when it is tapped and to
 * kArrived when it lands, and only the landing turns its grey thumbnail coloured. The tenth find
 * starts a celebration and then a fade to the level screen. Many checks sit just before and just
 * after such a moment, so the time used up by the taps themselves has to be counted. The rest
 * covers the eyes, the blinking, the clock, the back key, the setting panel and a second visit.
 */
#include "GameHarness.h"
#include "GameState.h"
#include "Phase4_HiddenObject.h"
#include "PictureNames.h"
#include "PrincessPieces.h"
#include "ScreenMetrics.h"
#include "ScreenTimings.h"
#include "SettingPanel.h"
#include "counting.h"

#include <engine/particle_system.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using ::testing::Contains;
using ::testing::Not;

namespace {

// A found object hops for 0.4 s and flies for 0.5 s before its thumbnail turns coloured.
constexpr double kFlightSeconds = 0.9;
// Counted from the tenth find to the particle shower.
constexpr double kCelebrationSeconds = 1.5;
// Also counted from the tenth find, not from the shower: the fade to the chooser starts 2 s after
// the shower.
constexpr double kLeaveSeconds = 3.5;
constexpr double kFadeBackSeconds = 1.0;

// The tests assert the returned layer before using it, since a null pointer here means that the
// room was not reached.
Phase4_HiddenObject* enterRoom(GameHarness& game) {
    game.enterPhase(Phase::HiddenObject);
    return game.layer<Phase4_HiddenObject>();
}

// Objects are numbered from 1 as in their picture names, while the arrays start at 0.
engine::Sprite* objectOf(Phase4_HiddenObject& room, int n) { return room.objectSprites[n - 1]; }

std::string thumbnailOf(const Phase4_HiddenObject& room, int n) { return pictureOf(room.thumbnails[n - 1]); }

// A tap at a point of the room given in the layer's space (window points).
void tapAt(GameHarness& game, engine::Point p) { game.tap(p.x / POSX, p.y / POSY); }

// Finds objects first to last, each at the centre of its box, letting every flight land.
void findAll(GameHarness& game, Phase4_HiddenObject& room, int first, int last) {
    // Each flight lands before the next tap, so no object is still moving when the next one is
    // aimed at.
    for (int n = first; n <= last; ++n) {
        game.tapNode(*objectOf(room, n));
        game.advance(kFlightSeconds + kSettleSeconds);
    }
}

// The celebration is recognised as a particle system that is a direct child of the room at order
// 9990. The order matters, since a find sets off a sparkle of its own.
bool hasShower(const Phase4_HiddenObject& room) {
    const auto& children = room.getChildren();
    return std::any_of(children.begin(), children.end(), [](const engine::RefPtr<engine::Node>& child) {
        return dynamic_cast<engine::ParticleSystem*>(child.get()) && child->getZOrder() == 9990;
    });
}

} // namespace

// Takes all ten objects in one visit, so foundCount must equal n after each find; any double count
// shows at once.
TEST(HiddenObject, EachObjectIsFoundOnceAndColoursItsOwnThumbnail) {
    GameHarness game;
    Phase4_HiddenObject* room = enterRoom(game);
    ASSERT_NE(room, nullptr);
    for (int n = 1; n <= Phase4_HiddenObject::kObjects; ++n) {
        SCOPED_TRACE("object " + std::to_string(n));
        engine::Sprite* object = objectOf(*room, n);
        // Remembered before the tap, because the object flies away and its old place is tapped
        // again later.
        const engine::Point place = object->getPosition();
        EXPECT_EQ(thumbnailOf(*room, n), numberedPicture("phase4_grey_thumb_%d.png", n));
        game.clearRecords();

        game.tapNode(*object);
        EXPECT_EQ(room->foundCount, n);
        EXPECT_EQ(room->objectState[n - 1], Phase4_HiddenObject::kFlying);
        EXPECT_EQ(object->getOpacity(), 250);
        EXPECT_EQ(object->getZOrder(), 3);
        EXPECT_EQ(countOf(game.effects(), "Tap button.mp3"), 1u);
        EXPECT_TRUE(engine::logContains("counter==" + std::to_string(n)));

        // In flight, tapped again where it is now, and where it was: nothing more is found.
        game.advance(0.3);
        // tapNode aims at where the object is now, the next tap at where it was; neither may
        // count, as the object is no longer hidden.
        game.tapNode(*object);
        tapAt(game, place);
        EXPECT_EQ(room->foundCount, n);
        EXPECT_EQ(countOf(game.effects(), "Tap button.mp3"), 1u);
        EXPECT_EQ(thumbnailOf(*room, n), numberedPicture("phase4_grey_thumb_%d.png", n));

        // Each tap takes two steps of game time, so the two taps above used four. With the 0.3 s
        // already waited, this leaves just the rest of the 0.9 s flight plus a margin.
        game.advance(kFlightSeconds - 0.3 - 4 * GameHarness::kStep + kSettleSeconds);
        EXPECT_EQ(room->objectState[n - 1], Phase4_HiddenObject::kArrived);
        EXPECT_FALSE(object->isVisible());
        EXPECT_EQ(object->getScaleX(), 0.0f);
        EXPECT_EQ(thumbnailOf(*room, n), numberedPicture("phase4_thumb_%d.png", n));
        // The records were cleared before the tap, so one landing must account for exactly one of
        // each sound.
        EXPECT_EQ(countOf(game.effects(), "match sparkle.mp3"), 1u);
        EXPECT_EQ(countOf(game.effects(), "particle 1.mp3"), 1u) << "the sparkle on the thumbnail";

        tapAt(game, place); // gone: its box is still there, but it is found
        EXPECT_EQ(room->foundCount, n);
    }
}

// The first tap in a shared area takes the lower number and leaves the other hidden. The second
// tap at the same point then passes to the higher number, because the first is already flying.
TEST(HiddenObject, WhereTwoBoxesOverlapTheLowerNumberIsFoundFirstThenTheOther) {
    struct Pair {
        int lower, higher;
    };
    for (const Pair pair : {Pair{3, 6}, Pair{4, 5}, Pair{9, 10}, Pair{2, 8}}) {
        SCOPED_TRACE(std::to_string(pair.lower) + " and " + std::to_string(pair.higher));
        GameHarness game;
        Phase4_HiddenObject* room = enterRoom(game);
        ASSERT_NE(room, nullptr);
        const engine::Rect a = objectOf(*room, pair.lower)->boundingBox();
        const engine::Rect b = objectOf(*room, pair.higher)->boundingBox();
        const float x0 = std::max(a.minX(), b.minX()), x1 = std::min(a.maxX(), b.maxX());
        const float y0 = std::max(a.minY(), b.minY()), y1 = std::min(a.maxY(), b.maxY());
        // Stops if the boxes no longer overlap in the room's layout; the computed point would then
        // lie in neither.
        ASSERT_LT(x0, x1);
        ASSERT_LT(y0, y1);
        const engine::Point overlap{(x0 + x1) / 2, (y0 + y1) / 2};

        tapAt(game, overlap);
        EXPECT_EQ(room->objectState[pair.lower - 1], Phase4_HiddenObject::kFlying);
        EXPECT_EQ(room->objectState[pair.higher - 1], Phase4_HiddenObject::kHidden);
        tapAt(game, overlap);
        EXPECT_EQ(room->objectState[pair.higher - 1], Phase4_HiddenObject::kFlying);
        EXPECT_EQ(room->foundCount, 2);
    }
}

TEST(HiddenObject, TwoQuickFindsEachColourTheirOwnThumbnail) {
    GameHarness game;
    Phase4_HiddenObject* room = enterRoom(game);
    ASSERT_NE(room, nullptr);
    game.tapNode(*objectOf(*room, 5));
    game.advance(0.3);
    game.tapNode(*objectOf(*room, 2));

    // Object 5 lands while object 2 still flies.
    game.advance(kFlightSeconds - 0.3 - 2 * GameHarness::kStep + 0.05);
    EXPECT_EQ(thumbnailOf(*room, 5), "phase4_thumb_5.png");
    EXPECT_EQ(thumbnailOf(*room, 2), "phase4_grey_thumb_2.png");
    EXPECT_EQ(room->objectState[1], Phase4_HiddenObject::kFlying);
    game.advance(0.3);
    EXPECT_EQ(thumbnailOf(*room, 2), "phase4_thumb_2.png");
    EXPECT_EQ(room->objectState[1], Phase4_HiddenObject::kArrived);
}

TEST(HiddenObject, OnlyTheTenthFindCelebratesAndLeadsBackToTheChooser) {
    GameHarness game;
    Phase4_HiddenObject* room = enterRoom(game);
    ASSERT_NE(room, nullptr);
    findAll(game, *room, 1, 9);
    // Waits as long as the shower would take to come, so its absence after nine finds means that
    // it was never started.
    game.advance(kCelebrationSeconds);
    EXPECT_FALSE(room->isScheduled("fullScreenParticle")) << "the ninth find";
    EXPECT_THAT(game.effects(), Not(Contains("particle 2.mp3")));

    game.clearRecords();
    game.tapNode(*objectOf(*room, 10));
    ASSERT_EQ(room->foundCount, 10);
    // Looks 0.05 s before the shower is due and, after the next advance, 0.05 s after it.
    game.advance(kCelebrationSeconds - 0.05);
    EXPECT_FALSE(hasShower(*room));
    game.advance(0.1);
    EXPECT_TRUE(hasShower(*room));
    EXPECT_EQ(countOf(game.effects(), "particle 2.mp3"), 1u);

    // Taps once all are found, hit or miss, do not celebrate again.
    game.tap(384, 700);
    game.tapNode(*objectOf(*room, 4));
    // Time since the tenth find: 1.5 s, the 0.05 s past it and two taps of two steps each. The
    // next advance therefore stops 0.05 s before the fade is due at 3.5 s.
    const double afterTaps = kCelebrationSeconds + 0.05 + 4 * GameHarness::kStep;
    game.advance(kLeaveSeconds - afterTaps - 0.05);
    EXPECT_EQ(game.screen(), "Phase4_HiddenObject");
    EXPECT_TRUE(room->isTouchEnabled());
    game.advance(0.1);
    EXPECT_EQ(game.screen(), "TransitionRoundFade");
    game.advance(kFadeBackSeconds + kSettleSeconds);
    EXPECT_EQ(game.screen(), "Level_Screen");
    // Counted again at the very end, so a second shower set off by the extra taps would be caught.
    EXPECT_EQ(countOf(game.effects(), "particle 2.mp3"), 1u);
}

TEST(HiddenObject, TheEyesFollowAFingerAboveTheTrayAndGlideHomeBelowIt) {
    GameHarness game;
    Phase4_HiddenObject* room = enterRoom(game);
    ASSERT_NE(room, nullptr);
    const engine::Point home = room->leftEyeHome;
    const float fingerX = (home.x + 100) / POSX; // 100 points right of the eye's rest

    game.touchDown(fingerX, 600);
    game.frames(1);
    // Together with the 249 below, this brackets the edge of the tray: at 251 the eyes still
    // follow, at 249 they go home.
    game.touchMove(fingerX, 251);
    game.frames(1);
    // The finger is 100 points to the right of the eye's rest, so the eye moves 100 * 0.009 = 0.9
    // points; the same factor applies to the height.
    expectAtPoint(*room->leftEye, {home.x + 0.9f, home.y + (251 * POSY - home.y) * 0.009f});

    game.touchMove(fingerX, 249);
    game.frames(1);
    EXPECT_NE(room->leftEye->getPosition(), home) << "gliding, not jumping";
    game.advance(0.2 + kSettleSeconds);
    EXPECT_EQ(room->leftEye->getPosition(), home);
    EXPECT_EQ(room->rightEye->getPosition(), room->rightEyeHome);

    game.touchMove(fingerX, 800);
    game.frames(1);
    game.touchUp(fingerX, 800); // a lifted finger sends the eyes home too
    game.frames(1);
    game.advance(0.2 + kSettleSeconds);
    EXPECT_EQ(room->leftEye->getPosition(), home);
}

TEST(HiddenObject, TheRoomLivesThePrincessBlinksAndTheSecondHandTurns) {
    GameHarness game;
    Phase4_HiddenObject* room = enterRoom(game);
    ASSERT_NE(room, nullptr);
    // Every 3 s the closed eyes replace the lashes for a moment, then the lashes come back.
    int closedFrames = 0;
    // Goes frame by frame because a blink lasts only a few frames and a larger step could jump
    // over it.
    for (int frame = 0; frame < 9 * 60; ++frame) {
        game.frames(1);
        if (room->blinkSprite->getOpacity() == 255) {
            ++closedFrames;
            EXPECT_EQ(room->eyeLashSprite->getOpacity(), 0);
        }
    }
    // The bounds stand for two blinks of 12 to 14 closed frames each, 24 to 28 in all, which
    // leaves room for rounding to whole frames.
    EXPECT_GE(closedFrames, 2 * 12);
    EXPECT_LE(closedFrames, 2 * 14);
    // A whole turn in 150 s.
    const float before = room->secondHand->getRotation();
    // A quarter of the 150 s turn, hence 90 degrees.
    game.advance(37.5);
    EXPECT_NEAR(room->secondHand->getRotation() - before, 90, 0.5);
}

TEST(HiddenObject, TheBackKeyWaitsTwoSecondsThenLeavesForTheChooser) {
    GameHarness game;
    ASSERT_NE(enterRoom(game), nullptr); // 1.6 s after its build
    game.back();
    EXPECT_EQ(game.screen(), "Phase4_HiddenObject");
    // Entering already used up the length of the round fade, so only the remainder of the waiting
    // time is advanced.
    game.advance(kHiddenObjectBackKeyOnSeconds - kRoundFadeSeconds);
    EXPECT_THAT(game.effects(), Contains("LET'S FIND OUT THE HIDDEN OBJECTS.mp3"));
    game.clearRecords();
    game.back();
    game.frames(1);
    EXPECT_EQ(game.screen(), "Level_Screen");
    EXPECT_THAT(game.effects(), Contains("Other button.mp3"));
    EXPECT_TRUE(engine::logContains("Key Back of HiddenObject zorbel"));
}

TEST(HiddenObject, TheStarUnderTheOpenPanelIsFoundOnceThePanelIsClosed) {
    GameHarness game;
    Phase4_HiddenObject* room = enterRoom(game);
    ASSERT_NE(room, nullptr);
    SettingPanel* panel = hiddenObj_setting.get();
    ASSERT_NE(panel, nullptr);
    // The same item opens the panel here and closes it further down, and each time its animation
    // has to finish before the next tap.
    game.tapNode(*panel->settingItem);
    game.advance(kPanelOpenSeconds + kSettleSeconds);
    game.clearRecords();

    game.tapNode(*objectOf(*room, 8));
    EXPECT_EQ(room->foundCount, 0) << "the share button lies over the star";
    // The bridge call proves that the tap reached the share button, and did not simply miss the
    // star.
    EXPECT_THAT(game.bridgeCalls(), Contains("SaveImageAndroidJNI()"));

    game.tapNode(*panel->settingItem);
    game.advance(kPanelCloseSeconds + kSettleSeconds);
    game.tapNode(*objectOf(*room, 8));
    EXPECT_EQ(room->objectState[7], Phase4_HiddenObject::kFlying);
}

TEST(HiddenObject, AnotherVisitStartsWithEveryObjectHiddenAgain) {
    GameHarness game;
    Phase4_HiddenObject* room = enterRoom(game);
    ASSERT_NE(room, nullptr);
    findAll(game, *room, 1, 3);
    // The back key is ignored early in a visit, so the test waits until it is sure to work.
    game.advance(kHiddenObjectBackKeyOnSeconds);
    game.back();
    game.advance(kLevelTouchesOnSeconds + kSettleSeconds);
    game.enterPhaseFromLevel(Phase::HiddenObject);
    // The second visit has a layer of its own; the old pointer belongs to the room that was left
    // and must not be used any more.
    room = game.layer<Phase4_HiddenObject>();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->foundCount, 0);
    for (int n = 1; n <= Phase4_HiddenObject::kObjects; ++n) {
        SCOPED_TRACE("object " + std::to_string(n));
        EXPECT_EQ(room->objectState[n - 1], Phase4_HiddenObject::kHidden);
        EXPECT_EQ(objectOf(*room, n)->getOpacity(), 255);
        EXPECT_EQ(thumbnailOf(*room, n), numberedPicture("phase4_grey_thumb_%d.png", n));
    }
}
