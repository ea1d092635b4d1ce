/*
 * Runs actions on nodes in a test scene and checks the nodes after a counted number of frames.
 * stepFrames() moves time on by 1/60 s a frame, and director().step() by a chosen amount. The
 * first frame of an action adds no time, so N frames give (N - 1) / 60 s and a one-second action
 * ends on frame 61. The expected values rest on that count. Besides end values and curves, the
 * tests cover callbacks that stop, restart or free what is running.
 */
#include "engine/actions.h"
#include "engine/node.h"
#include "engine_fixture.h"

#include <cmath>
#include <functional>
#include <limits>

namespace engine::test {
namespace {

using ActionTest = SingleNodeTest;

// One row of the table: prepare sets the node up, then make builds the action to run, and check
// reads the node once it has ended.
struct EndCase {
    const char* name;
    std::function<RefPtr<Action>()> make;
    std::function<void(Node&)> prepare;
    std::function<void(const Node&)> check;
};

// Every timed action lands exactly on its end value on the first frame at or after its
// duration, and not a frame earlier.
TEST_F(ActionTest, TimedActionsEndExactlyOnTheirEndValueAtTheirDuration) {
    const std::vector<EndCase> cases = {
        {"MoveTo",
         [] {
             // Neither 0.3 nor -7.1 is exact in a float, so adding up small steps would miss the
             // end. The check asks for the exact value.
             return MoveTo::create(1.0, {0.3f, -7.1f});
         },
         [](Node& n) { n.setPosition(0.1f, 0.7f); },
         [](const Node& n) { EXPECT_EQ(n.getPosition(), Point(0.3f, -7.1f)); }},
        {"MoveBy",
         [] {
             // The offset counts from where the node stands at the start: (1, 2) plus (10, -5) is
             // (11, -3).
             return MoveBy::create(1.0, {10, -5});
         },
         [](Node& n) { n.setPosition(1, 2); }, [](const Node& n) { EXPECT_EQ(n.getPosition(), Point(11, -3)); }},
        {"JumpTo",
         [] {
             return JumpTo::create(1.0, {50, 20}, 30, 3);
         },
         [](Node& n) { n.setPosition(1, 2); }, [](const Node& n) { EXPECT_EQ(n.getPosition(), Point(50, 20)); }},
        {"JumpBy",
         [] {
             // With no distance to travel, the three jumps must bring the node back to exactly (4,
             // 5).
             return JumpBy::create(1.0, {0, 0}, -10, 3);
         },
         [](Node& n) { n.setPosition(4, 5); }, [](const Node& n) { EXPECT_EQ(n.getPosition(), Point(4, 5)); }},
        {"ScaleTo uniform", [] { return ScaleTo::create(1.0, 0.4f); }, [](Node& n) { n.setScale(1.3f); },
         [](const Node& n) {
             EXPECT_EQ(n.getScaleX(), 0.4f);
             EXPECT_EQ(n.getScaleY(), 0.4f);
         }},
        {"ScaleTo per axis", [] { return ScaleTo::create(1.0, 0.7f, -0.9f); }, [](Node&) {},
         [](const Node& n) {
             EXPECT_EQ(n.getScaleX(), 0.7f);
             EXPECT_EQ(n.getScaleY(), -0.9f);
         }},
        {"ScaleBy", [] { return ScaleBy::create(1.0, 2, 3); }, [](Node& n) { n.setScale(0.5f); },
         [](const Node& n) {
             // ScaleBy multiplies the starting scale: 0.5 * 2 = 1 and 0.5 * 3 = 1.5.
             EXPECT_EQ(n.getScaleX(), 1.0f);
             EXPECT_EQ(n.getScaleY(), 1.5f);
         }},
        {"RotateTo", [] { return RotateTo::create(1.0, 10); }, [](Node& n) { n.setRotation(-720); },
         [](const Node& n) { EXPECT_EQ(n.getRotation(), 10); }},
        {"RotateBy", [] { return RotateBy::create(1.0, -720); }, [](Node& n) { n.setRotation(3); },
         [](const Node& n) { EXPECT_EQ(n.getRotation(), -717); }},
        {"FadeTo", [] { return FadeTo::create(1.0, 77); }, [](Node&) {},
         [](const Node& n) { EXPECT_EQ(n.getOpacity(), 77); }},
        {"FadeIn", [] { return FadeIn::create(1.0); }, [](Node& n) { n.setOpacity(0); },
         [](const Node& n) { EXPECT_EQ(n.getOpacity(), 255); }},
        {"FadeOut", [] { return FadeOut::create(1.0); }, [](Node&) {},
         [](const Node& n) { EXPECT_EQ(n.getOpacity(), 0); }},
        {"EaseBackInOut MoveTo",
         [] {
             // The curve leaves the range 0 to 1 on the way, yet must give exactly 1 at the end
             // for this position to match.
             return EaseBackInOut::create(MoveTo::create(1.0, {617, 370}));
         },
         [](Node& n) { n.setPosition(-2000, 955); },
         [](const Node& n) { EXPECT_EQ(n.getPosition(), Point(617, 370)); }},
        {"EaseBackIn MoveTo",
         [] {
             return EaseBackIn::create(MoveTo::create(1.0, {83, 955}));
         },
         [](Node& n) { n.setPosition(-2000, 955); }, [](const Node& n) { EXPECT_EQ(n.getPosition(), Point(83, 955)); }},
        {"EaseOut ScaleTo", [] { return EaseOut::create(ScaleTo::create(1.0, 0.4f), 1); }, [](Node&) {},
         [](const Node& n) { EXPECT_EQ(n.getScale(), 0.4f); }},
        {"Sequence of halves",
         [] {
             // The two halves add up to the one second that the frame counts below expect.
             return Sequence::create({MoveBy::create(0.5, {1, 0}), MoveBy::create(0.5, {0, 1})});
         },
         [](Node&) {}, [](const Node& n) { EXPECT_EQ(n.getPosition(), Point(1, 1)); }},
        {"Spawn",
         [] {
             // The turn is over at 0.5 s and has to keep its 90 degrees while the move runs on;
             // the longer child sets the duration.
             return Spawn::create({MoveTo::create(1.0, {5, 5}), RotateBy::create(0.5, 90)});
         },
         [](Node&) {},
         [](const Node& n) {
             EXPECT_EQ(n.getPosition(), Point(5, 5));
             EXPECT_EQ(n.getRotation(), 90);
         }},
        {"Repeat",
         [] {
             // Each round starts from where the last one ended, so four moves of 1 add up to 4.
             return Repeat::create(MoveBy::create(0.25, {1, 0}), 4);
         },
         [](Node&) {}, [](const Node& n) { EXPECT_EQ(n.getPosition(), Point(4, 0)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new node for each case, so position, scale and opacity start from their defaults.
        auto target = Node::create();
        scene->addChild(target);
        c.prepare(*target);
        target->runAction(c.make());
        stepFrames(60); // 59 frames of time: 0.983 s
        EXPECT_EQ(target->getNumberOfRunningActions(), 1u);
        stepFrames(1); // 60 frames: 1.0 s
        EXPECT_EQ(target->getNumberOfRunningActions(), 0u);
        c.check(*target);
    }
}

TEST_F(ActionTest, FirstFrameShowsTheStartValueAndLaterFramesAddTime) {
    node->setPosition(0, 0);
    node->runAction(MoveTo::create(1.0, {60, 0}));
    stepFrames(1);
    EXPECT_EQ(node->getPosition().x, 0);
    stepFrames(1);
    // 60 units in one second are 1 unit a frame.
    EXPECT_NEAR(node->getPosition().x, 1, 1e-4);
    // That makes 31 frames, 30 of which add time: 0.5 s, half of the way.
    stepFrames(29);
    EXPECT_NEAR(node->getPosition().x, 30, 1e-3);
}

TEST_F(ActionTest, OneHundredTwentyStepsOfASixtiethReachTwoSeconds) {
    node->runAction(DelayTime::create(2.0));
    // 120 frames add 119 steps, about 1.983 s, so the delay still runs. The next frame brings the
    // 120th step. A rounded sum of sixtieths can fall just short of 2, and the action must end on
    // that frame all the same.
    stepFrames(120);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    stepFrames(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The tests call ease() directly, so the action inside never runs and a plain delay will do.
struct CurveCase {
    const char* name;
    RefPtr<ActionEase> ease;
    float at0, atHalf, at1;
};

TEST_F(ActionTest, EaseCurvesAtTheirBoundariesAndMiddle) {
    // The back curve is t * t * ((o + 1) * t - o). At t = 0.5 that is 0.25 * (1.35079 - 1.70158),
    // about -0.0877, so half way through the value is still behind the start.
    const float o = 1.70158f;
    // EaseOut raises t to the power 1 / rate: at 0.5, rate 2 gives the square root, about 0.707,
    // and rate 0.5 gives the square, 0.25.
    const std::vector<CurveCase> cases = {
        {"EaseOut rate 1", EaseOut::create(DelayTime::create(1), 1), 0, 0.5f, 1},
        {"EaseOut rate 2", EaseOut::create(DelayTime::create(1), 2), 0, std::sqrt(0.5f), 1},
        {"EaseOut rate 0.5", EaseOut::create(DelayTime::create(1), 0.5f), 0, 0.25f, 1},
        {"EaseBackIn", EaseBackIn::create(DelayTime::create(1)), 0, 0.25f * ((o + 1) * 0.5f - o), 1},
        {"EaseBackInOut", EaseBackInOut::create(DelayTime::create(1)), 0, 0.5f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Exact at both ends, because the eased action's start and end values depend on it; the
        // middle may be off by rounding.
        EXPECT_EQ(c.ease->ease(0), c.at0);
        EXPECT_NEAR(c.ease->ease(0.5f), c.atHalf, 1e-6);
        EXPECT_EQ(c.ease->ease(1), c.at1);
    }
    // The back eases really back up and overshoot.
    auto backIn = EaseBackIn::create(DelayTime::create(1));
    EXPECT_LT(backIn->ease(0.3f), 0);
    auto backInOut = EaseBackInOut::create(DelayTime::create(1));
    EXPECT_LT(backInOut->ease(0.1f), 0);
    EXPECT_GT(backInOut->ease(0.9f), 1);
    // The first half is a back curve squeezed into half the time and half the height, with o *
    // 1.525 in place of o. At 0.25 it is half way through that curve, giving about -0.0997.
    EXPECT_NEAR(backInOut->ease(0.25f), 0.5f * 0.25f * ((o * 1.525f + 1) * 0.5f - o * 1.525f), 1e-6);
}

TEST_F(ActionTest, EaseDrivesItsInnerActionThroughTheCurve) {
    node->setPosition(0, 0);
    node->runAction(EaseBackIn::create(MoveTo::create(1.0, {100, 0})));
    stepFrames(19);                      // 0.3 s
    EXPECT_LT(node->getPosition().x, 0); // backing up first
}

// expectedDelta is the signed turn. The end angle alone would not show which way the node went.
struct RotateCase {
    float start, target, expectedDelta;
};

TEST_F(ActionTest, RotateToGoesTheShorterWayAndEndsOnTheTargetAngle) {
    // From 350 to 10 is +20, not -340, and from 0 to 190 is -170 because 190 is more than half a
    // turn. Full turns in the start are dropped: -720 faces the same way as 0, so 10 is +10, and
    // -710 faces 10, so -10 is -20.
    const std::vector<RotateCase> cases = {
        {350, 10, 20},    {10, 350, -20}, {0, 190, -170}, {0, 170, 170}, {-720, 10, 10},
        {-710, -10, -20}, {720, 90, 90},  {45, 45, 0},    {0, -90, -90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << " -> " << c.target);
        auto n = Node::create();
        scene->addChild(n);
        n->setRotation(c.start);
        n->runAction(RotateTo::create(1.0, c.target));
        stepFrames(31); // half way
        // 30 of the 31 frames add time, so the node is half way: from 350 to 10 it stands at 360.
        EXPECT_NEAR(n->getRotation(), c.start + c.expectedDelta / 2, 1e-3);
        stepFrames(30);
        // The end is the target as given: after 360 at half way it stands at 10, not at 370.
        EXPECT_EQ(n->getRotation(), c.target);
    }
}

TEST_F(ActionTest, RepeatWithAHugeCountRunsRoundAfterRoundWithoutEnding) {
    // The title's play button swings forever through such a repeat.
    auto swing = Sequence::create({RotateTo::create(1.0, 10), RotateTo::create(1.0, -10)});
    // runAction() returns the running action, which is cast back to read completed(). The count is
    // above 2^31, so it would turn negative in a signed 32-bit integer.
    auto* repeat = static_cast<Repeat*>(node->runAction(Repeat::create(swing, 3567587327u)));
    stepFrames(61);
    EXPECT_EQ(node->getRotation(), 10);
    stepFrames(60);
    EXPECT_EQ(node->getRotation(), -10);
    EXPECT_EQ(repeat->completed(), 1u);
    // 600 frames add 10 s, five more rounds of 2 s, which makes six.
    stepFrames(600);
    EXPECT_EQ(repeat->completed(), 6u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // The product is 7135174654 s, which a float could not hold exactly.
    EXPECT_DOUBLE_EQ(repeat->getDuration(), 2.0 * 3567587327.0);
}

TEST_F(ActionTest, RepeatOfAnInstantActionRunsOneRoundPerFrame) {
    int calls = 0;
    // A round without duration uses up no time, so running all the rounds that fit in a frame
    // would go through billions of calls. The second count is the largest there is, where adding 1
    // would wrap to 0.
    for (std::uint32_t times : {3567587327u, std::numeric_limits<std::uint32_t>::max()}) {
        calls = 0;
        auto* repeat = static_cast<Repeat*>(node->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), times)));
        stepFrames(5);
        // The first frame counts here too: an instant action does not wait for time to pass.
        EXPECT_EQ(calls, 5);
        EXPECT_EQ(repeat->completed(), 5u);
        // Otherwise this repeat would run on beside the next one and add to its calls.
        node->stopAllActions();
    }
    // A small count still ends.
    calls = 0;
    node->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 3));
    // Three frames use up the count, and the other seven must add nothing.
    stepFrames(10);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatForeverOfAnInstantSequenceRunsOncePerFrame) {
    int calls = 0;
    // The sequence has no duration, so looping for as long as time is left would never finish a
    // frame.
    node->runAction(RepeatForever::create(Sequence::create({CallFunc::create([&] { ++calls; }), Show::create()})));
    stepFrames(4);
    EXPECT_EQ(calls, 4);
}

TEST_F(ActionTest, SequenceRunsInstantsOnTheFrameThePreviousStepEnds) {
    // Blink: delay, show, delay, hide.
    node->setVisible(false);
    node->runAction(
        Sequence::create({DelayTime::create(0.5), Show::create(), DelayTime::create(0.25), Hide::create()}));
    // 29 steps are 0.483 s, just short of the first delay.
    stepFrames(30);
    EXPECT_FALSE(node->isVisible());
    stepFrames(1); // 0.5 s
    EXPECT_TRUE(node->isVisible());
    // 45 frames in all make 44 steps, 0.733 s, so the second delay is not over.
    stepFrames(14);
    EXPECT_TRUE(node->isVisible());
    stepFrames(1); // 0.75 s
    EXPECT_FALSE(node->isVisible());
    // The last step is an instant, so the sequence ends on the very frame that hides the node.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SpareTimeCarriesIntoTheNextStepOfASequence) {
    node->runAction(Sequence::create({MoveBy::create(0.03, {3, 0}), MoveBy::create(1.0, {0, 10})}));
    // Uses up the first frame, which adds no time, so the whole of the next step counts.
    director().step(0);
    director().step(0.05); // 0.02 s into the second move
    EXPECT_EQ(node->getPosition().x, 3);
    // 0.02 s of a one-second move by 10 is 0.2. If the spare time were dropped, y would still be
    // 0.
    EXPECT_NEAR(node->getPosition().y, 0.2, 1e-4);
}

TEST_F(ActionTest, StopAllActionsAndCounting) {
    node->runAction(MoveBy::create(1, {1, 1}));
    auto* tagged = node->runAction(RotateBy::create(1, 90));
    tagged->setTag(7);
    node->runAction(RepeatForever::create(FadeOut::create(1)));
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    EXPECT_EQ(node->getActionByTag(7), tagged);
    // Only the tagged rotation ends; the move and the endless fade go on.
    node->stopActionByTag(7);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    stepFrames(10);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Taken part of the way through the move: stopping neither completes it nor takes it back.
    const Point stoppedAt = node->getPosition();
    stepFrames(10);
    EXPECT_EQ(node->getPosition(), stoppedAt);
}

TEST_F(ActionTest, ActionsOfNodesOutsideTheRunningSceneWait) {
    auto loose = Node::create();
    loose->runAction(MoveTo::create(0.5, {10, 10}));
    // Twice the time the move needs, yet none of it counts while the node is outside the scene.
    stepFrames(60);
    EXPECT_EQ(loose->getPosition(), Point(0, 0));
    scene->addChild(loose);
    // Time starts from nothing once the node is added: 29 steps fall short of 0.5 s, and the next
    // frame completes it.
    stepFrames(30);
    EXPECT_EQ(loose->getNumberOfRunningActions(), 1u);
    stepFrames(1);
    EXPECT_EQ(loose->getPosition(), Point(10, 10));
}

TEST_F(ActionTest, RunningTheSameActionTwiceRunsAnIndependentCopy) {
    auto other = scene->addChild(Node::create());
    auto move = MoveBy::create(1.0, {10, 0});
    node->runAction(move);
    other->setPosition(100, 0);
    // move is still running on node, so this has to start a copy. Each then counts from its own
    // start, ending at 10 and at 110.
    other->runAction(move);
    stepFrames(61);
    EXPECT_EQ(node->getPosition(), Point(10, 0));
    EXPECT_EQ(other->getPosition(), Point(110, 0));
}

TEST_F(ActionTest, CloneStartsFresh) {
    auto seq = Sequence::create({MoveBy::create(0.5, {1, 0}), CallFunc::create([] {})});
    node->runAction(seq);
    stepFrames(20);
    // Cloned after 19 steps, about 0.317 s into the run. The copy must bring along neither that
    // time nor the node.
    auto copy = seq->clone();
    EXPECT_DOUBLE_EQ(copy->getDuration(), 0.5);
    EXPECT_EQ(copy->getTarget(), nullptr);
    auto* other = scene->addChild(Node::create());
    other->runAction(copy);
    // 31 frames are the full 0.5 s, so a copy that had kept any state would not end on exactly (1,
    // 0).
    stepFrames(31);
    EXPECT_EQ(other->getPosition(), Point(1, 0));
}

TEST_F(ActionTest, CallbackThatStopsItsOwnSequenceEndsIt) {
    int after = 0;
    // Both callbacks are instants due on one frame, so the sequence has to notice the stop before
    // going on to its next step.
    node->runAction(Sequence::create(
        {CallFunc::create([&](Node* n) { n->stopAllActions(); }), CallFunc::create([&] { ++after; })}));
    stepFrames(3);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, CallbackThatRestartsActionsOnItsNodeIsSafe) {
    int laps = 0;
    // Declared before it is assigned, so that the lambda can refer to lap and call itself.
    std::function<void()> lap;
    lap = [&] {
        ++laps;
        // This stops the sequence whose callback is running at the moment, so that sequence has to
        // stay alive until the callback returns.
        node->stopAllActions();
        node->runAction(Sequence::create({DelayTime::create(0.1), CallFunc::create([&] { lap(); })}));
    };
    node->runAction(Sequence::create({DelayTime::create(0.1), CallFunc::create([&] { lap(); })}));
    stepFrames(61);
    // A lap takes 7 frames, one without time and six of 1/60 s, so 61 frames hold 8 laps.
    EXPECT_GE(laps, 8);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, ActionThatRemovesItsNodeFreesItSafely) {
    // Reports its own destruction through a flag that outlives it.
    struct Probe : Node {
        explicit Probe(bool* gone) : m_gone(gone) {}
        ~Probe() override { *m_gone = true; }
        bool* m_gone;
    };
    bool gone = false;
    auto probe = makeRef<Probe>(&gone);
    auto* raw = scene->addChild(probe);
    // Drops the test's own reference, so removal from the scene can free the node. raw is valid
    // only until then and is not used after the frames below.
    probe.reset();
    // The node goes while a move is still to come, so the rest of the sequence must not touch it.
    raw->runAction(Sequence::create(
        {DelayTime::create(0.1), CallFunc::create([](Node* n) { n->removeFromParent(); }), MoveBy::create(1, {1, 1})}));
    // The removal falls on the seventh frame, after 6 steps of 1/60 s; the three that follow would
    // show any use of the freed node.
    stepFrames(10);
    EXPECT_TRUE(gone);
    EXPECT_EQ(scene->getChildrenCount(), 1u); // the fixture's node
}

} // namespace
} // namespace engine::test
