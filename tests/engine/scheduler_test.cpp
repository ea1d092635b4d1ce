/*
 * Pins down when node timers fire and what becomes of timers and actions when nodes or scenes go
 * away. A director step walks the running scene, where a node runs its actions, then its timers in
 * the order they were scheduled, then its children. A timer's first pass starts its clock and adds
 * no time, so many expected counts are one less than the frames stepped. Callbacks count into
 * locals of the test, and some remove nodes or replace the scene in the middle of the walk, which
 * has to carry on without running what has left.
 */
#include "engine/actions.h"
#include "engine/layer.h"
#include "engine/node.h"
#include "engine_fixture.h"

namespace engine::test {
namespace {

using SchedulerTest = SingleNodeTest;

struct OnceCase {
    const char* name;
    float delay;
    int framesBefore; // frames stepped with the timer still pending
};

// Frame 1 is the timer's first pass (no time); frame k adds (k - 1) / 60 s.
TEST_F(SchedulerTest, OneShotFiresOnTheFirstFrameAtOrAfterItsDelay) {
    // framesBefore is delay * 60, or 1 for a delay of 0. For 0.1 s, frame 6 has 5/60 = 0.083 s and
    // waits, while frame 7 has 6/60 = 0.1 s and fires. Even a delay of 0 has to sit out the first
    // pass.
    const std::vector<OnceCase> cases = {
        {"delay 0: next frame", 0.0f, 1},
        {"one frame", float(kFrame), 1},
        {"0.1 s", 0.1f, 6},
        {"0.5 s", 0.5f, 30},
        {"2.0 s: not at 119 steps, at 120", 2.0f, 120},
        {"3.0 s", 3.0f, 180},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = Node::create();
        scene->addChild(n);
        int fired = 0;
        n->scheduleOnce([&] { ++fired; }, c.delay, "Once");
        stepFrames(c.framesBefore);
        EXPECT_EQ(fired, 0);
        EXPECT_TRUE(n->isScheduled("Once"));
        stepFrames(1);
        EXPECT_EQ(fired, 1);
        EXPECT_FALSE(n->isScheduled("Once"));
        stepFrames(200);
        EXPECT_EQ(fired, 1);
    }
}

TEST_F(SchedulerTest, BoundariesWithCoarseSteps) {
    // A 0.05 s timer stepped at 0.025 s and at 0.1 s (the longest step).
    int fired = 0;
    node->scheduleOnce([&] { ++fired; }, 0.05f, "A");
    director().step(0.025); // first pass
    director().step(0.025);
    EXPECT_EQ(fired, 0);
    director().step(0.025); // 0.05 s
    EXPECT_EQ(fired, 1);

    node->scheduleOnce([&] { ++fired; }, 0.05f, "B");
    director().step(0.1); // first pass adds nothing, however long
    EXPECT_EQ(fired, 1);
    director().step(0.1);
    EXPECT_EQ(fired, 2);
}

TEST_F(SchedulerTest, SchedulingAPendingKeyAgainKeepsItsDueTime) {
    int first = 0, second = 0;
    node->scheduleOnce([&] { ++first; }, 1.0f, "TouchEnable");
    stepFrames(31);
    // The clock stands at 0.5 s and the key is still pending, so this call is ignored whole: the
    // due time stays and the new callback is dropped. The first one fires on frame 61, at 60/60 s.
    node->scheduleOnce([&] { ++second; }, 1.0f, "TouchEnable");
    stepFrames(30); // 1.0 s after the first scheduling
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    stepFrames(100);
    EXPECT_EQ(second, 0);
}

TEST_F(SchedulerTest, AKeyCanBeScheduledAgainFromItsOwnCallback) {
    int fired = 0;
    // The function reaches itself through a reference to this local, so the local has to outlive
    // the frames that call it.
    std::function<void()> again = [&] {
        ++fired;
        // The firing timer must no longer count as pending here, or this call would be ignored
        // like any other for a pending key.
        node->scheduleOnce(again, 0.5f, "Again");
    };
    node->scheduleOnce(again, 0.5f, "Again");
    stepFrames(31);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(node->isScheduled("Again"));
    // Frame 31 fired the old timer and started the new one, so 0.5 s later is frame 61 and 29
    // frames are one too few.
    stepFrames(29); // its clock started on the frame it was scheduled
    EXPECT_EQ(fired, 1);
    stepFrames(1);
    EXPECT_EQ(fired, 2);
}

TEST_F(SchedulerTest, UnscheduleOneOrAll) {
    int a = 0, b = 0, c = 0;
    node->scheduleOnce([&] { ++a; }, 0.1f, "A");
    node->schedule([&](float) { ++b; }, 0, "B");
    node->schedule([&](float) { ++c; }, 0.2f, "C");
    node->unschedule("A");
    node->unschedule("Unknown");
    // The first of the 20 frames adds no time. B fires on the other 19; C fires at 12/60 = 0.2 s
    // and is not due again until 24/60. A would have fired on frame 7.
    stepFrames(20);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 19);
    EXPECT_EQ(c, 1);
    node->unscheduleAll();
    EXPECT_FALSE(node->isScheduled("B"));
    stepFrames(60);
    EXPECT_EQ(b, 19);
    EXPECT_EQ(c, 1);
}

TEST_F(SchedulerTest, IntervalTimerFiresOnceAFrameAtMostAndCarriesTheRemainder) {
    std::vector<float> elapsed;
    node->schedule([&](float e) { elapsed.push_back(e); }, 0.025f, "Tick");
    director().step(0.01); // first pass
    director().step(0.01);
    director().step(0.01);
    EXPECT_TRUE(elapsed.empty());
    director().step(0.01); // 0.03 s: fires, 0.005 s carried
    ASSERT_EQ(elapsed.size(), 1u);
    // The callback gets the time that really passed, not the interval of 0.025 s.
    EXPECT_NEAR(elapsed[0], 0.03f, 1e-6);
    director().step(0.02); // 0.025 s since: fires
    EXPECT_EQ(elapsed.size(), 2u);
    // One firing uses up 0.025 s and leaves 0.075 s, enough for a step of no length to fire again.
    director().step(0.1); // four intervals: only once this frame
    EXPECT_EQ(elapsed.size(), 3u);
    director().step(0.0); // the carried remainder is still due
    EXPECT_EQ(elapsed.size(), 4u);
}

TEST_F(SchedulerTest, EveryFrameTimerGetsTheFramesTime) {
    std::vector<float> dts;
    node->schedule([&](float dt) { dts.push_back(dt); }, 0, "ScaleMyView");
    director().step(0.5);
    director().step(0.02);
    director().step(0.03);
    // The 0.5 s of the first step is swallowed by the first pass.
    EXPECT_EQ(dts, (std::vector<float>{0.02f, 0.03f}));
}

TEST_F(SchedulerTest, ActionsRunBeforeTimersOnEachNode) {
    std::vector<std::string> order;
    node->schedule([&](float) { order.push_back("timer"); }, 0, "T");
    node->runAction(RepeatForever::create(CallFunc::create([&] { order.push_back("action"); })));
    stepFrames(2);
    // Frame 1 runs the action while the timer makes its first pass; frame 2 runs both, the action
    // first.
    EXPECT_EQ(order, (std::vector<std::string>{"action", "action", "timer"}));
}

TEST_F(SchedulerTest, TimersWaitWhileTheNodeIsOutOfTheRunningSceneOrPaused) {
    auto loose = Node::create();
    int fired = 0;
    loose->scheduleOnce([&] { ++fired; }, 0.1f, "Later");
    // Outside the running scene the timer does not even get its first pass, so the 6 frames after
    // addChild() bring it to 5/60 s.
    stepFrames(30);
    scene->addChild(loose);
    stepFrames(6);
    EXPECT_EQ(fired, 0);
    loose->pauseSchedulerAndActions();
    stepFrames(30);
    EXPECT_EQ(fired, 0);
    loose->resumeSchedulerAndActions();
    // The 5/60 s survived the pause and no new first pass is needed, so one frame completes the
    // 0.1 s.
    stepFrames(1);
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, RemovedNodesTimersAndActionsAreDropped) {
    int fired = 0;
    // Removal gives up the scene's reference; this one keeps the node alive so that it can be
    // asked and added back. Its timers do not come back with it.
    auto keep = RefPtr<Node>(node);
    node->scheduleOnce([&] { ++fired; }, 0.1f, "Later");
    node->runAction(MoveBy::create(1, {1, 1}));
    node->removeFromParent();
    EXPECT_FALSE(node->isScheduled("Later"));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    scene->addChild(keep);
    stepFrames(60);
    EXPECT_EQ(fired, 0);
}

TEST_F(SchedulerTest, CallbackThatRemovesItsOwnNodeStopsThatNodeSafely) {
    int later = 0;
    Node* victim = scene->addChild(Node::create());
    victim->addChild(Node::create())->schedule([&](float) { ++later; }, 0, "Child");
    // Scheduled before "After", so it fires first on frame 2. It takes victim out of the scene
    // during victim's own callback, so the walk has to keep the node alive until it is done with
    // it.
    victim->scheduleOnce([victim] { victim->removeFromParent(); }, 0.0f, "Remove");
    victim->schedule([&](float) { ++later; }, 0, "After");
    stepFrames(5);
    // "After" had its first pass on frame 1 and nothing since; the child never ran after removal.
    EXPECT_EQ(later, 0);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(SchedulerTest, CallbackThatRemovesASiblingStillToBeWalkedSkipsIt) {
    int siblingRuns = 0;
    Node* sibling = scene->addChild(Node::create());
    sibling->schedule([&](float) { ++siblingRuns; }, 0, "Run");
    stepFrames(1);
    // node was added before sibling, so the walk reaches it first.
    node->scheduleOnce([sibling] { sibling->removeFromParent(); }, 0.0f, "Kill");
    stepFrames(1); // the node's first pass
    EXPECT_EQ(siblingRuns, 1);
    stepFrames(1); // the node kills its later sibling before the sibling's turn
    EXPECT_EQ(siblingRuns, 1);
}

TEST_F(SchedulerTest, CallbackThatRemovesItsWholeBranchStopsTheRestOfIt) {
    int laterRuns = 0, uncleRuns = 0;
    Node* branch = scene->addChild(Node::create());
    Node* first = branch->addChild(Node::create());
    Node* second = branch->addChild(Node::create());
    second->schedule([&](float) { ++laterRuns; }, 0, "Run");
    second->runAction(RepeatForever::create(CallFunc::create([&] { ++laterRuns; })));
    scene->addChild(Node::create())->schedule([&](float) { ++uncleRuns; }, 0, "Run");
    // Fires on frame 2, before the walk gets to second. The raw pointers must not be used after
    // that.
    first->scheduleOnce([branch] { branch->removeFromParent(); }, 0.0f, "Prune"); // frees all three
    stepFrames(1); // first passes: the action runs once, the timers start
    EXPECT_EQ(laterRuns, 1);
    stepFrames(3);
    EXPECT_EQ(laterRuns, 1);
    EXPECT_EQ(uncleRuns, 3); // the walk goes on after the pruned branch
}

// Keeps its counts on the object, so they can be read after the scene has been replaced.
class ReplacingLayer : public Layer {
public:
    int ticks = 0;
    int exits = 0;
    void onExit() override { ++exits; }
};

TEST_F(SchedulerTest, CallbackThatReplacesItsOwnSceneNeverRunsThatSceneAgain) {
    auto first = Scene::create();
    auto* layer = first->addChild(makeRef<ReplacingLayer>());
    RefPtr<ReplacingLayer> keepLayer(layer); // to inspect it afterwards
    layer->schedule([layer](float) { ++layer->ticks; }, 0, "Tick");
    layer->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    auto next = Scene::create();
    int nextTicks = 0;
    next->schedule([&](float) { ++nextTicks; }, 0, "Tick");
    layer->scheduleOnce(
        [&, layer] {
            director().replaceScene(next);
            director().replaceScene(next); // twice in one frame is harmless
            layer->removeFromParent();     // and so is removing itself afterwards
        },
        0.1f, "RunMyScene");
    director().replaceScene(first);
    stepFrames(7); // swap on frame 1; the callback fires on frame 7
    // A replacement waits for the next step, so first is still the running scene at the end of
    // this frame.
    EXPECT_EQ(director().getRunningScene(), first.get());
    const int ticksAtReplace = keepLayer->ticks;
    const float angle = keepLayer->getRotation();
    stepFrames(1);
    EXPECT_EQ(director().getRunningScene(), next.get());
    EXPECT_FALSE(first->isRunning());
    stepFrames(60);
    EXPECT_EQ(keepLayer->ticks, ticksAtReplace);
    EXPECT_EQ(keepLayer->getRotation(), angle);
    // The layer is removed and its scene replaced, yet it leaves the stage once.
    EXPECT_EQ(keepLayer->exits, 1);
    // Frame 8 swaps the scenes and is also this timer's first pass, which leaves the 60 frames
    // after it.
    EXPECT_EQ(nextTicks, 60);
}

TEST_F(SchedulerTest, ReplacedSceneTimersNeverFireEvenIfDue) {
    auto first = Scene::create();
    int fired = 0;
    first->scheduleOnce([&] { ++fired; }, 0.05f, "Late");
    director().replaceScene(first);
    // Brings the timer to 1/60 s, short of its 0.05 s. The next step swaps scenes before any timer
    // runs, though 10 more frames would have been ample.
    stepFrames(2);
    director().replaceScene(Scene::create());
    stepFrames(10);
    EXPECT_EQ(fired, 0);
    // first is still held here, so it was leaving the stage that dropped the timer, not
    // destruction.
    EXPECT_FALSE(first->isScheduled("Late"));
}

} // namespace
} // namespace engine::test
