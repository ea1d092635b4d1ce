/*
 * Steps a director by hand, one fixed frame at a time, and checks when scene changes, timers,
 * actions and drawing take effect. A scene passed to replaceScene only waits; the following step
 * puts it in place, so the tests step once before they look at it. Timers and actions spend their
 * first pass on starting their clocks, which is why many step counts are one higher than the time
 * they cover. CountingScene records what a scene goes through, and TransitionTest keeps one such
 * scene running while a second waits to come in.
 */
#include "engine/actions.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "engine/transition.h"
#include "engine_fixture.h"

#include <cmath>
#include <limits>

namespace engine::test {
namespace {

using DirectorTest = EngineTest;

// The hooks count without calling the base versions, and isRunning() still changes, so the running
// state does not depend on them.
class CountingScene : public Scene {
public:
    int enters = 0;
    int exits = 0;
    int ticks = 0;
    CountingScene() {
        // Interval 0 asks for a call every frame. The timer is set up before the scene runs and
        // counts from the second step the scene takes part in, since the first only starts it.
        schedule([this](float) { ++ticks; }, 0, "Tick");
    }
    void onEnter() override { ++enters; }
    void onExit() override { ++exits; }
};

TEST_F(DirectorTest, ReplaceSceneTakesEffectAtTheStartOfTheNextStep) {
    auto first = makeRef<CountingScene>();
    auto second = makeRef<CountingScene>();
    director().runWithScene(first);
    EXPECT_EQ(director().getRunningScene(), first.get());
    EXPECT_EQ(first->enters, 1);
    director().step(kFrame);
    director().replaceScene(second);
    // The old scene stays current for the rest of the frame, so code that asked for the change can
    // finish in it.
    EXPECT_EQ(director().getRunningScene(), first.get());
    EXPECT_TRUE(director().hasPendingScene());
    EXPECT_EQ(second->enters, 0);
    director().step(kFrame);
    EXPECT_EQ(director().getRunningScene(), second.get());
    EXPECT_EQ(first->exits, 1);
    EXPECT_FALSE(first->isRunning());
    EXPECT_TRUE(second->isRunning());
    // The new scene's every-frame timer had its first pass in that same step.
    director().step(kFrame);
    // Two steps have passed with this scene but only one tick: the step that brought it in was the
    // timer's first pass.
    EXPECT_EQ(second->ticks, 1);
}

TEST_F(DirectorTest, PausedStepsAdvanceNothing) {
    auto scene = makeRef<CountingScene>();
    run(scene);
    auto* node = scene->addChild(Node::create());
    node->runAction(MoveBy::create(1.0, {60, 0}));
    // One first pass and ten moving frames: 60 points per second for 10/60 s puts x near 10.
    stepFrames(11);
    const float x = node->getPositionX();
    director().pause();
    director().replaceScene(Scene::create());
    // A paused step neither counts as a frame nor applies the waiting scene, so the count stays at
    // 11.
    stepFrames(100);
    EXPECT_EQ(node->getPositionX(), x);
    EXPECT_EQ(director().getRunningScene(), scene.get());
    EXPECT_EQ(director().getFrameCount(), 11u);
    director().resume();
    // The replacement asked for during the pause was kept, and the first step after resume applies
    // it.
    director().step(kFrame);
    EXPECT_NE(director().getRunningScene(), scene.get());
}

// Frame times come from outside (a Java host, a clock gone wrong): none may hang the step or
// leave a timer or an action stuck, and none may advance more than the longest step.
TEST_F(DirectorTest, AnOddFrameTimeAdvancesNothingOrAtMostTheLongestStep) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        double dt;
        double advanced;
    } cases[] = {
        {"zero", 0, 0},
        {"negative", -1, 0},
        {"NaN", std::numeric_limits<double>::quiet_NaN(), 0},
        {"minus infinity", -inf, 0},
        {"infinity", inf, Director::kMaxStep},
        {"1e30", 1e30, Director::kMaxStep},
        {"an hour", 3600, Director::kMaxStep},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh director per case puts total time back to zero, which the sum below relies on.
        resetDirector();
        Scene* scene = runEmptyScene();
        auto* node = scene->addChild(Node::create());
        // Ten points in half a second is 20 points per second, so x shows directly how much time
        // the action was given.
        node->runAction(
            RepeatForever::create(Sequence::create({MoveBy::create(0.5, {10, 0}), MoveBy::create(0.5, {-10, 0})})));
        int fired = 0;
        node->scheduleOnce([&] { ++fired; }, 0.5f, "Later");
        director().step(kFrame); // first pass
        director().step(c.dt);
        // Total time includes the first pass, while the action's and the timer's own clocks start
        // after it. That is why kFrame appears here and not in the position check.
        EXPECT_DOUBLE_EQ(director().getTotalTime(), kFrame + c.advanced);
        EXPECT_NEAR(node->getPositionX(), 20 * c.advanced, 1e-4);
        EXPECT_EQ(fired, 0);
        // Steps through what is left of the half second: with nothing advanced, 0.5 / (1/60) = 30
        // frames. Rounding is needed because the quotient need not come out whole. At 0.5 s the
        // mover is at its turning point, x = 10, and the timer is due.
        stepFrames(static_cast<int>(std::lround((0.5 - c.advanced) / kFrame)));
        EXPECT_EQ(fired, 1); // the clocks still run
        EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
    }
}

TEST_F(DirectorTest, StepDrawsThroughTheAttachedRenderer) {
    textures.add("a.png", 4, 4);
    RecordingRenderer renderer;
    auto* scene = runEmptyScene();
    scene->addChild(Sprite::create("a.png"));
    director().step(kFrame); // no renderer: nothing drawn, nothing breaks
    director().setRenderer(&renderer);
    director().step(kFrame);
    // One entry, from the second step only; the sprite was in the scene for the first step too,
    // but no renderer was attached then.
    EXPECT_EQ(renderer.order(), (std::vector<std::string>{"a.png"}));
}

// Starts each test with `out` running and past its first pass, and with `in` created but not
// entered. The fixture's references keep both scenes alive after the director lets go of them, so
// their counters can still be read.
class TransitionTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        out = makeRef<CountingScene>();
        in = makeRef<CountingScene>();
        run(out);
        director().step(kFrame);
    }
    RefPtr<CountingScene> out;
    RefPtr<CountingScene> in;
};

TEST_F(TransitionTest, FadeSwapsAtTheHalfAndHandsOverAtTheEnd) {
    director().replaceScene(TransitionFade::create(1.0, in));
    director().step(kFrame); // the transition starts: its first pass
    // The cast holds only after the step above, when the fade itself has become the running scene.
    // The pointer is not used past the hand-over, when the director moves on to the next scene.
    auto* transition = static_cast<TransitionFade*>(director().getRunningScene());
    ASSERT_TRUE(director().isInTransition());
    Node* veil = transition->getChildByTag(TransitionFade::kFadeLayerTag);
    ASSERT_NE(veil, nullptr);
    EXPECT_EQ(veil->getOpacity(), 0);
    EXPECT_TRUE(out->isRunning());
    // Both scenes run during the fade, although only one of them is visible at a time.
    EXPECT_TRUE(in->isRunning());
    EXPECT_EQ(in->enters, 1);
    EXPECT_TRUE(out->isVisible());
    EXPECT_FALSE(in->isVisible());

    stepFrames(29); // 0.483 s
    // 29 of the 30 frames to black give 255 * 29/30, about 246, so the veil is not yet opaque and
    // the swap must not have happened.
    EXPECT_LT(veil->getOpacity(), 255);
    EXPECT_FALSE(in->isVisible());
    stepFrames(1); // 0.5 s: black, swapped
    EXPECT_EQ(veil->getOpacity(), 255);
    EXPECT_TRUE(in->isVisible());
    EXPECT_FALSE(out->isVisible());

    stepFrames(30); // 1.0 s: clear again, finished
    EXPECT_EQ(veil->getOpacity(), 0);
    EXPECT_TRUE(transition->isFinished());
    EXPECT_TRUE(director().isInTransition()); // hands over at the next step
    // The incoming scene has now seen 1 + 29 + 1 + 30 + 1 = 62 steps. The first only started its
    // timer, which leaves the 61 ticks checked below.
    director().step(kFrame);
    EXPECT_EQ(director().getRunningScene(), in.get());
    EXPECT_FALSE(director().isInTransition());
    EXPECT_EQ(in->enters, 1); // not entered again
    EXPECT_EQ(out->exits, 1);
    EXPECT_FALSE(out->isRunning());
    // Both scenes ran their timers throughout; the outgoing one no more.
    EXPECT_EQ(in->ticks, 61);
    const int outTicks = out->ticks;
    stepFrames(10);
    EXPECT_EQ(out->ticks, outTicks);
}

TEST_F(TransitionTest, FadeDrawsTheVeilOverBothScenes) {
    textures.add("old.png", 4, 4);
    textures.add("new.png", 4, 4);
    out->addChild(Sprite::create("old.png"));
    in->addChild(Sprite::create("new.png"));
    RecordingRenderer renderer;
    director().setRenderer(&renderer);
    director().replaceScene(TransitionFade::create(1.0, in));
    // First pass plus 9 frames is 0.15 s, before the swap at 0.5 s, so the incoming sprite is
    // hidden and not drawn.
    stepFrames(10);
    EXPECT_EQ(renderer.order(), (std::vector<std::string>{"old.png", ""}));
    // Now 39 frames, 0.65 s, have run: the swap is past but the veil is still clearing, so it is
    // still drawn last.
    stepFrames(30);
    EXPECT_EQ(renderer.order(), (std::vector<std::string>{"new.png", ""}));
}

TEST_F(TransitionTest, PlainTransitionFinishesAfterItsDuration) {
    director().replaceScene(TransitionScene::create(0.5, in));
    stepFrames(31); // first pass + 0.5 s
    EXPECT_TRUE(director().isInTransition());
    EXPECT_TRUE(in->isVisible());
    director().step(kFrame);
    EXPECT_EQ(director().getRunningScene(), in.get());
}

TEST_F(TransitionTest, ReplacingDuringATransitionEndsBothScenes) {
    auto third = makeRef<CountingScene>();
    director().replaceScene(TransitionFade::create(1.0, in));
    stepFrames(10);
    director().replaceScene(third);
    // This step drops the fade together with the two scenes it held. One exit each shows that
    // neither had left earlier and neither leaves twice.
    director().step(kFrame);
    EXPECT_EQ(director().getRunningScene(), third.get());
    EXPECT_FALSE(in->isRunning());
    EXPECT_FALSE(out->isRunning());
    EXPECT_EQ(in->exits, 1);
    EXPECT_EQ(out->exits, 1);
    // 100 frames are 1.67 s, well past the 0.85 s the fade had left.
    stepFrames(100); // the abandoned fade never finishes into anything
    EXPECT_EQ(director().getRunningScene(), third.get());
}

// A transition with its own effect: a mask scales to 1 in the first half, the scenes are swapped,
// and it grows to 17 in the second half before finish() ends the transition.
class CustomTransition : public TransitionScene {
public:
    static RefPtr<CustomTransition> create(double d, RefPtr<Scene> s) {
        return RefPtr<CustomTransition>(new CustomTransition(d, std::move(s)));
    }

protected:
    using TransitionScene::TransitionScene;
    void onTransitionStart() override {
        m_inScene->setVisible(false);
        auto mask = Node::create();
        // The sequence keeps the order: swap exactly between the two halves, finish() only after
        // the second. The callbacks hold a bare `this`; the mask that runs them is a child of this
        // transition.
        mask->runAction(
            Sequence::create({ScaleTo::create(m_duration / 2, 1.0f), CallFunc::create([this] { hideOutShowIn(); }),
                              ScaleTo::create(m_duration / 2, 17.0f), CallFunc::create([this] { finish(); })}));
        addChild(mask, 2, 0xfade);
    }
};

TEST_F(TransitionTest, SubclassesRunTheirOwnEffect) {
    director().replaceScene(CustomTransition::create(1.0, in));
    // First pass plus 30 frames is the first half. A scale of exactly 1 shows that the second
    // growth has not begun.
    stepFrames(31);
    EXPECT_TRUE(in->isVisible());
    EXPECT_EQ(director().getRunningScene()->getChildByTag(0xfade)->getScale(), 1.0f);
    // 30 frames for the second half and one more step for the hand-over.
    stepFrames(31);
    EXPECT_EQ(director().getRunningScene(), in.get());
}

} // namespace
} // namespace engine::test
