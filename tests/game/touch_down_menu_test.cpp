/*
 * Drives two touch-down menus through the director's touch entry points and checks which items
 * fire, which look selected, what state the menu ends in and which touches still reach a layer
 * underneath. A test starts a GameHarness first and then a MenuScene on it, which launches the
 * game and swaps in a scene with a recording layer below a holder for menus. Items made by the
 * scene append their names to one shared list when activated, so the list shows the firing order.
 * The stray-event test alone also calls a menu's handlers directly.
 */
#include "GameHarness.h"
#include "MenuTouchDown.h"
#include "MenuTouchDown2.h"
#include "ScreenMetrics.h"

#include <engine/layer.h>
#include <engine/menu_item.h>
#include <engine/scene.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A layer under the menus that notes every touch set it is handed.
class TouchRecorder : public engine::Layer {
public:
    void onTouchesBegan(const std::vector<engine::Touch*>& t) override { note("began", t); }
    void onTouchesMoved(const std::vector<engine::Touch*>& t) override { note("moved", t); }
    void onTouchesEnded(const std::vector<engine::Touch*>& t) override { note("ended", t); }
    void onTouchesCancelled(const std::vector<engine::Touch*>& t) override { note("cancelled", t); }

    std::vector<std::string> seen;

private:
    // Adds one entry per touch, phase then id: a began set holding ids 0 and 1 adds "began 0" and
    // "began 1" in the vector's order. Positions are left out, so tests compare phases and fingers
    // only.
    void note(const char* phase, const std::vector<engine::Touch*>& touches) {
        for (engine::Touch* touch : touches) seen.push_back(std::string(phase) + " " + std::to_string(touch->getId()));
    }
};

using MenuFactory = std::function<engine::RefPtr<TouchDownMenuBase>(std::vector<engine::RefPtr<engine::MenuItem>>)>;

// Both factories return the shared base type, so one loop can run the same case against either
// menu.
const MenuFactory kReleaseMenu = [](std::vector<engine::RefPtr<engine::MenuItem>> items) {
    return engine::RefPtr<TouchDownMenuBase>(MenuTouchDown::create(items));
};
const MenuFactory kDownMenu = [](std::vector<engine::RefPtr<engine::MenuItem>> items) {
    return engine::RefPtr<TouchDownMenuBase>(MenuTouchDown2::create(items));
};

// A scene of its own in the running game: a recording layer, and above it a holder with one
// menu whose items are tall columns, all in window points.
class MenuScene {
public:
    // The scene is replaced after the launch, so it takes the place of the game's own first
    // screen. The closing frame lets the switch happen before a test adds menus or sends touches.
    explicit MenuScene(GameHarness& game) : m_game(game) {
        game.launch();
        auto scene = engine::Scene::create();
        recorder = scene->addChild(engine::makeRef<TouchRecorder>());
        // The recorder has to be listening, or an empty list would say nothing about whether a
        // menu swallowed the touch.
        recorder->setTouchEnabled(true);
        // The holder is a node of its own so that a test can hide an ancestor of the menu without
        // hiding the recorder.
        holder = scene->addChild(engine::Node::create(), 1);
        engine::Director::instance().replaceScene(scene);
        game.frames(1);
    }

    // Item `name`: a column 100 points wide, centred on (x, 284), 500 points tall.
    engine::RefPtr<engine::MenuItem> item(const std::string& name, float x) {
        // The callback keeps a pointer to this MenuScene, which must therefore stay in place for
        // as long as touches are sent. An item at x 60 covers 10 to 110 and one at x 200 covers
        // 150 to 250, so x 300 misses both; vertically they reach from 34 to 534.
        auto item = engine::MenuItem::create([this, name](engine::MenuItem*) { fired.push_back(name); });
        item->setContentSize({100, 500});
        item->setPosition({x, 284});
        // Stored without ownership: the returned RefPtr, and then the menu given the item, keep it
        // alive. A second item of the same name would take over this entry.
        items[name] = item.get();
        return item;
    }

    // Returns the menu under its own type, so a test that passes a concrete menu can read its
    // fields. The holder's child list keeps the menu alive, not the returned pointer.
    template <class M>
    M* add(engine::RefPtr<M> menu) {
        // With the menu at the origin, item positions equal window points, so a touch at (60, 300)
        // lands on the item placed at x 60.
        menu->setPosition({0, 0});
        return holder->addChild(menu);
    }

    void send(engine::TouchPhase phase, float x, float y, int id = 0) {
        auto& director = engine::Director::instance();
        const engine::Point scale = director.getPixelScale();
        // Window points count y upwards and view pixels count it downwards, so y is flipped before
        // scaling. In a window 568 points high at scale 2, (60, 300) becomes (120, 536).
        const engine::Point view{x * scale.x, (director.getWinSize().height - y) * scale.y};
        switch (phase) {
        case engine::TouchPhase::Began: director.touchesBegan({id}, {view}); break;
        case engine::TouchPhase::Moved: director.touchesMoved({id}, {view}); break;
        case engine::TouchPhase::Ended: director.touchesEnded({id}, {view}); break;
        case engine::TouchPhase::Cancelled: director.touchesCancelled({id}, {view}); break;
        }
        // A frame follows every event, so two touch events sent here never share one.
        m_game.frames(1);
    }
    void down(float x, float y, int id = 0) { send(engine::TouchPhase::Began, x, y, id); }
    void move(float x, float y, int id = 0) { send(engine::TouchPhase::Moved, x, y, id); }
    void up(float x, float y, int id = 0) { send(engine::TouchPhase::Ended, x, y, id); }
    void cancel(float x, float y, int id = 0) { send(engine::TouchPhase::Cancelled, x, y, id); }

    TouchRecorder* recorder = nullptr;
    engine::Node* holder = nullptr;
    std::map<std::string, engine::MenuItem*> items;
    std::vector<std::string> fired;

private:
    GameHarness& m_game;
};

} // namespace

TEST(MenuTouchDown2, FiresOnTheDownAndLetsTheTouchGoOn) {
    GameHarness game;
    MenuScene s(game);
    auto* menu = s.add(MenuTouchDown2::create({s.item("a", 60), s.item("b", 200)}));

    s.down(60, 300);
    EXPECT_THAT(s.fired, ElementsAre("a")) << "fired inside the began handling";
    EXPECT_TRUE(s.items["a"]->isSelected());
    // Firing does not end the tracking: the menu follows the finger until it lifts.
    EXPECT_EQ(menu->getState(), engine::Menu::State::TrackingTouch);

    s.move(200, 310); // onto the other item: only the selection moves
    EXPECT_FALSE(s.items["a"]->isSelected());
    EXPECT_TRUE(s.items["b"]->isSelected());
    s.move(300, 310); // off every item
    EXPECT_FALSE(s.items["b"]->isSelected());
    // Slides back onto "b" so that the lift happens over an item; a menu that fired on release
    // would add "b" here.
    s.move(200, 300);
    s.up(200, 300);
    EXPECT_THAT(s.fired, ElementsAre("a")) << "neither sliding nor lifting fires";
    EXPECT_FALSE(s.items["b"]->isSelected());
    EXPECT_EQ(menu->getState(), engine::Menu::State::Waiting);
    EXPECT_EQ(menu->endedY, 300);

    // The layer below saw the whole touch.
    EXPECT_THAT(s.recorder->seen, ElementsAre("began 0", "moved 0", "moved 0", "moved 0", "ended 0"));
    EXPECT_FALSE(engine::logContains("invalid state"));
}

TEST(MenuTouchDown, FiresOnReleaseSwallowsAndKeepsTheSelectedLook) {
    GameHarness game;
    MenuScene s(game);
    auto* menu = s.add(MenuTouchDown::create({s.item("a", 60), s.item("b", 200)}));

    // The fraction matters: the menu keeps whole points, so 300.25 is stored as 300.
    s.down(60, 300.25f);
    EXPECT_THAT(s.fired, IsEmpty());
    EXPECT_EQ(menu->beganY, 300);
    s.up(60, 300.25f);
    EXPECT_THAT(s.fired, ElementsAre("a"));
    EXPECT_TRUE(s.items["a"]->isSelected()) << "the look stays after firing";
    EXPECT_EQ(menu->getState(), engine::Menu::State::Waiting);

    s.down(200, 250);
    s.up(200, 250);
    EXPECT_THAT(s.fired, ElementsAre("a", "b"));
    // "a" keeps its look from the first release while "b" is pressed and fired, so a new touch
    // does not clear older selections.
    EXPECT_TRUE(s.items["a"]->isSelected() && s.items["b"]->isSelected());
    EXPECT_THAT(s.recorder->seen, IsEmpty()) << "claimed touches are swallowed";

    // Cancelled: the look goes, nothing fires.
    s.down(60, 300);
    // "a" has looked selected since the first release, and the cancel is what finally clears it.
    s.cancel(60, 300);
    EXPECT_FALSE(s.items["a"]->isSelected());
    EXPECT_EQ(s.fired.size(), 2u);
    EXPECT_EQ(menu->getState(), engine::Menu::State::Waiting);
    EXPECT_FALSE(engine::logContains("invalid state"));
}

// A release fires when it lies strictly between the band's edges and the start minus the end, both
// cut to whole points, is not 200. So 400.75 to 200.25 gives 400 - 200 = 200 and is refused,
// though the real distance is 200.5, while ends at 201.25 and 199.25 give 199 and 201 and fire.
// The sign counts too: 200.25 to 400.25 gives -200 and fires.
TEST(MenuTouchDown, FiresOnlyForReleasesInsideTheBandAndNotExactly200PointsLower) {
    struct Case {
        float beganY;
        float endedY; // window points
        bool fires;
    };
    const float low = POSY * 300; // the band's edges, in window points
    const float high = POSY * 900;
    for (const Case c :
         {Case{300.25f, 300.25f, true}, Case{300, low + 0.5f, true}, Case{300, low, false},
          Case{300, low - 0.5f, false}, Case{300, 90, false}, Case{300, high - 0.5f, true}, Case{300, high, false},
          Case{300, 520, false}, Case{400.25f, 200.25f, false}, // 200 whole points lower
          Case{400.75f, 200.25f, false},                        // 400 - 200 once truncated
          Case{400.25f, 201.25f, true}, Case{400.25f, 199.25f, true},
          Case{200.25f, 400.25f, true}}) { // 200 points higher
        SCOPED_TRACE(testing::Message() << c.beganY << " -> " << c.endedY);
        // A new game for each case keeps the fired list and the selection from carrying over.
        GameHarness game;
        MenuScene s(game);
        auto* menu = s.add(MenuTouchDown::create({s.item("a", 60)}));
        s.down(60, c.beganY);
        s.up(60, c.endedY); // no move between: the item stays selected
        EXPECT_EQ(s.fired.size(), c.fires ? 1u : 0u);
        // Both heights are recorded even when the release is refused.
        EXPECT_EQ(menu->beganY, static_cast<int>(c.beganY));
        EXPECT_EQ(menu->endedY, static_cast<int>(c.endedY));
        EXPECT_EQ(menu->getState(), engine::Menu::State::Waiting);
    }
}

TEST(TouchDownMenus, RefusedTouchesReachTheHandlersBelow) {
    struct Case {
        const char* name;
        // Runs after the menu has been added, because it may change the holder, the menu or an
        // item already in the map.
        std::function<void(MenuScene&, TouchDownMenuBase&)> arrange;
        float x;
    };
    // The last four cases touch x 60, squarely on the item, so only the arranged condition can
    // explain the refusal. The first touches x 300, well past the item's right edge at 110.
    const std::vector<Case> cases{
        {"outside every item", [](MenuScene&, TouchDownMenuBase&) {}, 300},
        {"invisible ancestor", [](MenuScene& s, TouchDownMenuBase&) { s.holder->setVisible(false); }, 60},
        {"invisible menu", [](MenuScene&, TouchDownMenuBase& m) { m.setVisible(false); }, 60},
        {"disabled menu", [](MenuScene&, TouchDownMenuBase& m) { m.setEnabled(false); }, 60},
        {"disabled item", [](MenuScene& s, TouchDownMenuBase&) { s.items["a"]->setEnabled(false); }, 60},
    };
    for (const auto& [kind, factory] :
         {std::pair{"MenuTouchDown", kReleaseMenu}, std::pair{"MenuTouchDown2", kDownMenu}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind) + ", " + c.name);
            GameHarness game;
            MenuScene s(game);
            auto* menu = s.add(factory({s.item("a", 60)}));
            c.arrange(s, *menu);
            s.down(c.x, 300);
            s.up(c.x, 300);
            EXPECT_THAT(s.fired, IsEmpty());
            EXPECT_FALSE(s.items["a"]->isSelected());
            // For the release menu this list is the proof of refusal, since it swallows what it
            // claims. The down menu lets claimed touches through as well, so for it the proof is
            // that nothing fired or became selected.
            EXPECT_THAT(s.recorder->seen, ElementsAre("began 0", "ended 0"));
            EXPECT_FALSE(engine::logContains("invalid state"));
        }
    }
}

TEST(TouchDownMenus, ASecondFingerWhileTrackingIsRefused) {
    for (const auto& [kind, factory] :
         {std::pair{"MenuTouchDown", kReleaseMenu}, std::pair{"MenuTouchDown2", kDownMenu}}) {
        SCOPED_TRACE(kind);
        GameHarness game;
        MenuScene s(game);
        engine::Director::instance().setMultiTouch(true); // the game runs single-touch
        s.add(factory({s.item("a", 60), s.item("b", 200)}));
        s.down(60, 300, 0);
        // The down menu let the first began through and the release menu swallowed it; clearing
        // the list gives both the same starting point.
        s.recorder->seen.clear();
        s.down(200, 300, 1);
        EXPECT_THAT(s.recorder->seen, ElementsAre("began 1"));
        EXPECT_FALSE(s.items["b"]->isSelected());
        // The second finger lifts first, over "b". Its end must not stop the tracking of finger 0,
        // whose own lift still has to fire the release menu.
        s.up(200, 300, 1);
        s.up(60, 300, 0);
        EXPECT_EQ(s.fired, std::vector<std::string>{"a"}) << "only the first finger's item";
    }
}

TEST(TouchDownMenus, TheDownMenuFiresAheadOfTheReleaseMenuBelowIt) {
    GameHarness game;
    MenuScene s(game);
    // Added first, so equal priorities would put it last: only its priority puts it ahead.
    s.add(MenuTouchDown2::create({s.item("down", 60)}));
    // Both columns stand at x 60, so a single touch is over both items and meets the down menu,
    // then the release menu, then the recorder.
    s.add(MenuTouchDown::create({s.item("release", 60)}));
    s.down(60, 300);
    EXPECT_THAT(s.fired, ElementsAre("down"));
    EXPECT_TRUE(s.items["release"]->isSelected()) << "the touch went on to the release menu";
    s.up(60, 300);
    EXPECT_THAT(s.fired, ElementsAre("down", "release"));
    EXPECT_THAT(s.recorder->seen, IsEmpty()) << "the release menu swallowed it";
}

TEST(TouchDownMenus, StrayEventsWhileWaitingAreLoggedAndHandlingGoesOn) {
    struct Case {
        const char* kind;
        MenuFactory factory;
        engine::TouchPhase phase;
        // The log line has to name the handler and its source file. Moves and cancels are handled
        // in the shared base, ends in each menu's own file.
        const char* handler;
        const char* file;
    };
    using P = engine::TouchPhase;
    for (const Case& c :
         {Case{"MenuTouchDown", kReleaseMenu, P::Moved, "onTouchMoved", "TouchDownMenuBase.cpp"},
          Case{"MenuTouchDown", kReleaseMenu, P::Ended, "onTouchEnded", "MenuTouchDown.cpp"},
          Case{"MenuTouchDown", kReleaseMenu, P::Cancelled, "onTouchCancelled", "TouchDownMenuBase.cpp"},
          Case{"MenuTouchDown2", kDownMenu, P::Moved, "onTouchMoved", "TouchDownMenuBase.cpp"},
          Case{"MenuTouchDown2", kDownMenu, P::Ended, "onTouchEnded", "MenuTouchDown2.cpp"},
          Case{"MenuTouchDown2", kDownMenu, P::Cancelled, "onTouchCancelled", "TouchDownMenuBase.cpp"}}) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.handler);
        GameHarness game;
        MenuScene s(game);
        auto* menu = s.add(c.factory({s.item("a", 60)}));
        // Drops what the launch and setup logged, so the single line expected below can only come
        // from the handler.
        engine::clearLog();
        engine::Touch touch(0, {300, 300}); // on no item
        // Calling the menu directly, past the director, runs the handler with no began before it,
        // while the menu is still waiting.
        switch (c.phase) {
        case P::Moved: menu->onTouchMoved(&touch); break;
        case P::Ended: menu->onTouchEnded(&touch); break;
        default: menu->onTouchCancelled(&touch); break;
        }
        const auto lines = engine::logLines();
        // An assertion rather than an expectation, because the checks below read the first line.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_THAT(lines[0], testing::HasSubstr("-- invalid state"));
        EXPECT_THAT(lines[0], testing::HasSubstr(c.handler));
        EXPECT_THAT(lines[0], testing::HasSubstr(c.file));
        EXPECT_EQ(menu->getState(), engine::Menu::State::Waiting);

        // The menu still works afterwards.
        s.down(60, 300);
        s.up(60, 300);
        // One tap gives one entry for either menu: one fires on the down, the other on the lift.
        EXPECT_THAT(s.fired, ElementsAre("a"));
    }
}
