/*
 * Checks which layers receive touches and the back key, and in what order. The recording layers of
 * a test write into one shared list of strings, so a single comparison covers the events, their
 * order across layers and the absence of others. Input enters through the director as view pixels,
 * and each test steps the director before it reads the list. Layers register either as targeted
 * handlers with a priority or for whole sets of touches, and many cases run the two kinds side by
 * side.
 */
#include "engine/layer.h"
#include "engine/transition.h"
#include "engine_fixture.h"

#include <functional>
#include <optional>

namespace engine::test {
namespace {

using Events = std::vector<std::string>;

// A layer that takes touches one at a time at a priority, or as sets when priority is unset.
class RecordingLayer : public Layer {
public:
    // The list is borrowed and must outlive the layer. The swallow flag is used only with a
    // priority, and the claim flag is only the answer given by onTouchBegan.
    RecordingLayer(Events* events, std::string name, std::optional<int> priority = {}, bool swallows = false,
                   bool claims = true)
        : m_events(events), m_name(std::move(name)), m_priority(priority), m_swallows(swallows), m_claims(claims) {}

    void registerWithTouchDispatcher() override {
        // Tests whether a priority was given, not its value, so a priority of 0 still registers a
        // targeted handler.
        if (m_priority)
            Director::instance().getTouchDispatcher().addTargetedHandler(this, *m_priority, m_swallows);
        else
            Layer::registerWithTouchDispatcher();
    }
    // Records before answering, so a handler that refuses the touch still leaves its "began" line.
    bool onTouchBegan(Touch* t) override {
        record("began", t);
        return m_claims;
    }
    void onTouchMoved(Touch* t) override { record("moved", t); }
    void onTouchEnded(Touch* t) override { record("ended", t); }
    void onTouchCancelled(Touch* t) override { record("cancelled", t); }
    void onTouchesBegan(const std::vector<Touch*>& ts) override { recordSet("began", ts); }
    void onTouchesMoved(const std::vector<Touch*>& ts) override { recordSet("moved", ts); }
    void onTouchesEnded(const std::vector<Touch*>& ts) override { recordSet("ended", ts); }
    void keyBackClicked() override { m_events->push_back(m_name + " back"); }

private:
    void record(const char* what, Touch* t) {
        m_events->push_back(m_name + " " + what + " " + std::to_string(t->getId()));
    }
    // Writes one line for the whole set: touches 1 and 2 in one call give "outer began 1 2", while
    // two separate calls would give two lines.
    void recordSet(const char* what, const std::vector<Touch*>& ts) {
        std::string line = m_name + " " + what;
        for (Touch* t : ts) line += " " + std::to_string(t->getId());
        m_events->push_back(line);
    }
    Events* m_events;
    std::string m_name;
    std::optional<int> m_priority;
    bool m_swallows;
    bool m_claims;
};

class TouchTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runEmptyScene();
    }
    // The parent owns the new layer; the returned pointer is good only while something keeps the
    // layer alive. Touch is switched on after the layer has its place in the tree.
    RecordingLayer* addLayer(Node* parent, std::string name, std::optional<int> priority = {}, bool swallows = false,
                             bool claims = true) {
        auto* layer = parent->addChild(makeRef<RecordingLayer>(&events, std::move(name), priority, swallows, claims));
        layer->setTouchEnabled(true);
        return layer;
    }
    // Window points to view pixels (the frame is the design size here).
    static Point view(Point p) { return {p.x, 568 - p.y}; }
    // The default point (10, 10) goes in as pixel (10, 558), because view() turns y over within
    // the height of 568. Moves and lifts default to (12, 12), so the finger really changes place.
    void down(int id, Point p = {10, 10}) { director().touchesBegan({id}, {view(p)}); }
    void move(int id, Point p = {12, 12}) { director().touchesMoved({id}, {view(p)}); }
    void up(int id, Point p = {12, 12}) { director().touchesEnded({id}, {view(p)}); }
    // All three events go in before the one step, so a handler must cope with a touch that begins
    // and ends within a single frame.
    void tapAndStep(int id) {
        down(id);
        move(id);
        up(id);
        director().step(kFrame);
    }

    // Borrowed from the director, which owns the running scene. Set it again after a reset, as the
    // table test below does.
    Scene* scene = nullptr;
    Events events;
};

// One addLayer call as data. Without a priority it describes a layer that takes sets, for which
// the two flags change nothing.
struct HandlerSpec {
    std::string name;
    std::optional<int> priority;
    bool swallows;
    bool claims;
};

struct OrderCase {
    const char* title;
    std::vector<HandlerSpec> handlers; // registered in this order
    Events expected;
};

TEST_F(TouchTest, TargetedHandlersByPriorityThenLayersWithWhatIsLeft) {
    // Lower numbers go first whatever the registration order: "early" at -10 beats "late" at 5,
    // though "late" registered earlier. Swallowing takes effect only with a claim: "refuses" has
    // the flag set but returns false, so the touch goes on to "claims" at 0, and that one keeps it
    // from the layer.
    const std::vector<OrderCase> cases = {
        {"swallowing claim hides the touch from later handlers and layers",
         {{"late", 5, false, true}, {"early", -10, true, true}, {"layer", {}, false, false}},
         {"early began 1", "early moved 1", "early ended 1"}},
        {"non-swallowing claim lets it on",
         {{"early", -10, false, true}, {"late", 5, false, true}, {"layer", {}, false, false}},
         {"early began 1", "late began 1", "layer began 1", "early moved 1", "late moved 1", "layer moved 1",
          "early ended 1", "late ended 1", "layer ended 1"}},
        {"a refused touch reaches lower priorities, and only claimers follow it",
         {{"refuses", -10, true, false}, {"claims", 0, true, true}, {"layer", {}, false, false}},
         {"refuses began 1", "claims began 1", "claims moved 1", "claims ended 1"}},
        {"equal priority: the latest registration goes first",
         {{"first", 0, true, true}, {"second", 0, true, true}},
         {"second began 1", "second moved 1", "second ended 1"}},
        {"layers get all that nobody swallowed",
         {{"layer", {}, false, false}, {"refuses", 0, true, false}},
         {"refuses began 1", "layer began 1", "layer moved 1", "layer ended 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Each case starts from a fresh director and scene, so handlers of the case before cannot
        // add lines to this one. The list is cleared last, just before the new layers are added.
        resetDirector();
        scene = runEmptyScene();
        events.clear();
        for (const auto& h : c.handlers) addLayer(scene, h.name, h.priority, h.swallows, h.claims);
        tapAndStep(1);
        EXPECT_EQ(events, c.expected);
    }
}

TEST_F(TouchTest, LayersGetTheSetInTreeOrder) {
    // The walk goes down before it goes sideways: "inner" is a child of "outer" and so comes
    // before "second", its parent's sibling.
    auto* outer = addLayer(scene, "outer");
    addLayer(outer, "inner");
    addLayer(scene, "second");
    director().touchesBegan({1, 2}, {view({1, 1}), view({2, 2})});
    director().step(kFrame);
    EXPECT_EQ(events, (Events{"outer began 1 2", "inner began 1 2", "second began 1 2"}));
}

struct BlockedCase {
    const char* title;
    std::function<void(RecordingLayer& layer, Node& holder)> block;
};

TEST_F(TouchTest, InvisibleOrDisabledOrDetachedNodesTakeNothing) {
    const std::vector<BlockedCase> cases = {
        {"invisible itself", [](RecordingLayer& l, Node&) { l.setVisible(false); }},
        {"invisible ancestor", [](RecordingLayer&, Node& h) { h.setVisible(false); }},
        {"touch disabled", [](RecordingLayer& l, Node&) { l.setTouchEnabled(false); }},
        {"out of the running scene", [](RecordingLayer&, Node& h) { h.removeFromParent(); }},
    };
    // Every way of blocking runs against both kinds of registration, eight rounds in all, since
    // the two are delivered differently.
    for (bool targeted : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.title << (targeted ? " (targeted)" : " (set)"));
            events.clear();
            // A node between scene and layer, so that an ancestor can be hidden or detached
            // without touching the running scene itself.
            RefPtr<Node> holder = Node::create();
            scene->addChild(holder);
            auto* layer = addLayer(holder.get(), "layer", targeted ? std::optional<int>(0) : std::nullopt);
            // With this and the holder's reference the detached layer stays alive, so an empty
            // list means it was not called, not that it was gone.
            RefPtr<Layer> keep(layer);
            c.block(*layer, *holder);
            tapAndStep(1);
            EXPECT_EQ(events, Events{});
            // Clears the scene for the next round. In the detached case the holder has no parent
            // by now, and the call must simply do nothing.
            holder->removeFromParent();
        }
    }
}

TEST_F(TouchTest, SingleTouchModeDeliversOnlyTheFirstFingerUntilItLifts) {
    addLayer(scene, "layer");
    director().setMultiTouch(false);
    down(1);
    // Finger 1 is still down, so finger 2 is dropped for its whole life: its move and its lift
    // leave no line either.
    down(2);
    move(2);
    move(1);
    up(2);
    up(1);
    // Finger 1 has lifted, so the next finger to land is the one followed.
    down(3);
    director().step(kFrame);
    EXPECT_EQ(events, (Events{"layer began 1", "layer moved 1", "layer ended 1", "layer began 3"}));
    events.clear();
    director().setMultiTouch(true);
    // Finger 3 is still down, yet 4 gets through at once, as several touches are allowed again.
    down(4);
    director().step(kFrame);
    EXPECT_EQ(events, (Events{"layer began 4"}));
}

TEST_F(TouchTest, TouchesArriveInWindowPointsFromScaledViewPixels) {
    struct Where : Layer {
        Point seen;
        void onTouchesBegan(const std::vector<Touch*>& ts) override { seen = ts.front()->getLocation(); }
    };
    auto* layer = scene->addChild(makeRef<Where>());
    layer->setTouchEnabled(true);
    // Twice the 320 × 568 window, so view pixels halve: x 64 becomes 32, and y 1136 becomes 568
    // from the top, which is 0 from the bottom.
    director().setFrameSize({640, 1136});
    director().touchesBegan({1}, {{64, 1136}}); // bottom-left area in pixels, y down
    director().step(kFrame);
    EXPECT_EQ(layer->seen, Point(32, 0));
    EXPECT_EQ(director().convertToGL({640, 0}), Point(320, 568));
    // A larger frame changes only the scale; the window keeps its size in points.
    EXPECT_EQ(director().getWinSize(), Size(320, 568));
}

TEST_F(TouchTest, NothingReachesEitherSceneDuringATransition) {
    addLayer(scene, "old");
    addLayer(scene, "oldTargeted", 0, true, true);
    // Child 0 is "old", the first layer added. It must listen for the back key, or its silence
    // below would prove nothing.
    static_cast<Layer*>(scene->getChildren()[0].get())->setKeypadEnabled(true);
    auto next = Scene::create();
    addLayer(next.get(), "new");
    director().replaceScene(TransitionFade::create(1.0, next));
    director().step(kFrame);
    ASSERT_TRUE(director().isInTransition());
    tapAndStep(1);
    director().backKey();
    down(2); // lands during the transition: ignored to its end
    // The fade lasts 1.0 s, which is 60 frames at the test rate; 70 frames go safely past its end.
    stepFrames(70);
    ASSERT_FALSE(director().isInTransition());
    EXPECT_EQ(events, Events{});
    // The landing of finger 2 was ignored, so its lift must leave no line, even though the new
    // scene now takes touches.
    up(2);
    tapAndStep(3);
    EXPECT_EQ(events, (Events{"new began 3", "new moved 3", "new ended 3"}));
}

TEST_F(TouchTest, BackKeyGoesToTheLayersThatEnabledIt) {
    auto* a = addLayer(scene, "a");
    addLayer(scene, "b");
    auto* c = addLayer(a, "c");
    a->setKeypadEnabled(true);
    c->setKeypadEnabled(true);
    director().backKey();
    director().step(kFrame);
    // Both listeners hear the one key press, so the first does not use it up. "b" never enabled
    // the keypad and stays out.
    EXPECT_EQ(events, (Events{"a back", "c back"}));
}

TEST_F(TouchTest, AHandlerRemovedByAnotherHandlersCallbackGetsNothingMore) {
    struct Remover : RecordingLayer {
        using RecordingLayer::RecordingLayer;
        // Not owned. Removing the victim may free it, so this pointer is good for one touch only,
        // and the test taps once.
        Node* victim = nullptr;
        bool onTouchBegan(Touch* t) override {
            victim->removeFromParent();
            return RecordingLayer::onTouchBegan(t);
        }
    };
    auto* remover = scene->addChild(makeRef<Remover>(&events, "remover", 0, false, true));
    remover->setTouchEnabled(true);
    // Priority 1 comes after the remover's 0, and the remover does not swallow. Only the removal,
    // made while the same touch is being handed out, keeps the victim from getting it.
    remover->victim = addLayer(scene, "victim", 1, false, true);
    tapAndStep(1);
    EXPECT_EQ(events, (Events{"remover began 1", "remover moved 1", "remover ended 1"}));
}

} // namespace
} // namespace engine::test
