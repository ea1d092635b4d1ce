/*
 * Checks when, where and with which sound ParticleSetup shows an effect after ResetParticle is
 * called. A false first argument asks for a sparkle at the given point, true for a shower from the
 * top edge, and the last argument is the delay in seconds. The tests run on a bare screen put into
 * the launched game, so the recorded sounds come from the helper alone. Effects are found as
 * children of the helper, where earlier ones stay and add to the count.
 */
#include "GameHarness.h"
#include "GameState.h"
#include "ParticleSetup.h"
#include "ScreenMetrics.h"

#include <engine/layer.h>
#include <engine/particle_system.h>
#include <engine/scene.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A screen that asks for a sparkle where a finger lands, as the title screen's play button does.
class TapScreen : public engine::Layer {
public:
    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override {
        // The delay is shorter than a frame, so the effect is due on the frame after the one that
        // handles the touch.
        helper->ResetParticle(false, touches.front()->getLocation(), 0.001f);
    }
    // Not owned: the screen's child list keeps the helper alive. It has to be set before the first
    // touch arrives.
    ParticleSetup* helper = nullptr;
};

// The running game with a screen of its own holding one helper, as the screens add it.
struct ParticleScene {
    // The order matters: the game must be launched before its scene can be replaced, one frame
    // lets the new scene take over, and clearing the records last drops the sounds of the launch.
    explicit ParticleScene(GameHarness& game) {
        game.launch();
        auto scene = engine::Scene::create();
        screen = scene->addChild(engine::makeRef<TapScreen>());
        screen->setTouchEnabled(true);
        helper = screen->addChild(ParticleSetup::create(), 10000);
        screen->helper = helper;
        engine::Director::instance().replaceScene(scene);
        game.frames(1);
        game.clearRecords();
    }

    std::vector<engine::ParticleSystem*> systems() const {
        std::vector<engine::ParticleSystem*> found;
        // Children of other kinds are skipped; the rest keep the order of the child list.
        for (const auto& child : helper->getChildren())
            if (auto* system = dynamic_cast<engine::ParticleSystem*>(child.get())) found.push_back(system);
        return found;
    }

    TapScreen* screen = nullptr;
    ParticleSetup* helper = nullptr;
};

} // namespace

TEST(ParticleSetup, ATinyDelayShowsTheSparkleOnTheNextFrame) {
    GameHarness game;
    ParticleScene s(game);
    game.touchDown(384, 512);
    game.frames(1); // the frame that carries the tap makes the request
    EXPECT_THAT(s.systems(), IsEmpty());
    game.frames(1);
    ASSERT_EQ(s.systems().size(), 1u);
    engine::ParticleSystem* sparkle = s.systems()[0];
    EXPECT_LT(sparkle->getPosition().distance(designPoint(384, 512)), 0.01f);
    EXPECT_FLOAT_EQ(sparkle->getScaleX(), POSX);
    EXPECT_FLOAT_EQ(sparkle->getScaleY(), POSY);
    EXPECT_EQ(sparkle->getZOrder(), 10000);
    EXPECT_THAT(game.effects(), ElementsAre("particle 1.mp3"));
    // A new system starts without particles, so it gets a few frames to send some out.
    game.frames(3);
    EXPECT_TRUE(sparkle->isActive());
    EXPECT_GT(sparkle->getParticleCount(), 0u);
}

TEST(ParticleSetup, ARequestWhileOneIsPendingChangesWhatButNotWhen) {
    GameHarness game;
    ParticleScene s(game);
    s.helper->ResetParticle(false, {40, 40}, 1.0f);
    game.advance(0.5);
    // The first request is due at 1.0 s. Nothing shows at 0.9 s, which rules out 0.7 s, and at
    // 1.05 s there is one effect: the shower of the second request at the time of the first.
    s.helper->ResetParticle(true, {40, 40}, 0.2f); // a second timer would fire at 0.7 s
    game.advance(0.4);
    EXPECT_THAT(s.systems(), IsEmpty());
    game.advance(0.15);
    ASSERT_EQ(s.systems().size(), 1u);
    engine::ParticleSystem* shower = s.systems()[0];
    // The shower ignores the requested {40, 40}.
    EXPECT_EQ(shower->getPosition(), engine::Point(kWindowWidth / 2, kWindowHeight));
    EXPECT_EQ(shower->getZOrder(), 9990);
    EXPECT_FLOAT_EQ(shower->getScaleX(), POSX);
    EXPECT_FLOAT_EQ(shower->getScaleY(), POSY);
    EXPECT_THAT(game.effects(), ElementsAre("particle 2.mp3"));

    // Once fired, the next request times itself afresh; older effects stay in the helper.
    s.helper->ResetParticle(false, {100, 200}, 0.5f);
    game.advance(0.45);
    // Still only the old shower at 0.45 s; the sparkle joins it by 0.55 s.
    EXPECT_EQ(s.systems().size(), 1u);
    game.advance(0.1);
    ASSERT_EQ(s.systems().size(), 2u);
    EXPECT_EQ(s.systems()[1]->getPosition(), engine::Point(100, 200));
    EXPECT_THAT(game.effects(), ElementsAre("particle 2.mp3", "particle 1.mp3"));
}

TEST(ParticleSetup, TheShowerStartsAtTheMiddleOfTheTopEdgeWhateverThePoint) {
    // The points include a corner and one outside the window, so a position taken from the request
    // would show.
    for (const engine::Point point : {engine::Point{0, 0}, engine::Point{300, 20}, engine::Point{-50, 2000}}) {
        SCOPED_TRACE(testing::Message() << "asked at " << point.x << ", " << point.y);
        GameHarness game;
        ParticleScene s(game);
        s.helper->ResetParticle(true, point, 0.01f);
        game.advance(0.1);
        ASSERT_EQ(s.systems().size(), 1u);
        // Written as plain numbers, half the window's width and its full height, so a wrong window
        // constant fails here too.
        EXPECT_EQ(s.systems()[0]->getPosition(), engine::Point(160, 568));
    }
}

TEST(ParticleSetup, WithEffectsSwitchedOffTheParticlesStillAppear) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "the shower" : "the sparkle");
        GameHarness game;
        ParticleScene s(game);
        // Sets the flag and the volume together, as the title's effects switch does.
        sound_flag = 0;
        game.audio().setEffectsVolume(0.0f);
        s.helper->ResetParticle(complete, {160, 284}, 0.01f);
        game.advance(0.2);
        ASSERT_EQ(s.systems().size(), 1u);
        EXPECT_GT(s.systems()[0]->getParticleCount(), 0u);
        // A sound may still be requested, as long as it is recorded at volume zero; no request at
        // all passes as well.
        for (const auto& call : game.audio().getCalls()) {
            if (call.op == engine::RecordingAudio::Op::PlayEffect) {
                EXPECT_EQ(call.volume, 0.0f) << call.file;
            }
        }
    }
}
