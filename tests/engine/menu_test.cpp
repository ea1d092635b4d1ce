/*
 * Sends touches through the director to a menu of two image items and checks which item is
 * selected, which picture it shows and whose callback runs. The fixture builds the menu on a layer
 * in a running scene; the tests then press, move, release or cancel one finger and step a frame
 * before checking. Other touch handlers placed beside the menu show whether it claimed a touch or
 * let it go on. TouchDownMenu shows a subclass rebuilding the touch handling from the menu's own
 * steps.
 */
#include "engine/menu.h"
#include "engine_fixture.h"

namespace engine::test {
namespace {

class MenuTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        textures.add("play.png", 100, 40);
        textures.add("play_on.png", 100, 40);
        textures.add("play_off.png", 100, 40);
        scene = runEmptyScene();
        layer = scene->addChild(Layer::create());
        auto playRef = MenuItemImage::create("play.png", "play_on.png", "play_off.png", [this](MenuItem*) { ++fired; });
        auto otherRef = MenuItemImage::create("play.png", "play_on.png", [this](MenuItem*) { ++otherFired; });
        // Bare pointers are enough: the menu holds the items once these local references go. They
        // are good only as long as the menu is.
        play = playRef.get();
        other = otherRef.get();
        menu = layer->addChild(Menu::create({playRef, otherRef}));
        menu->setPosition(100, 200);
        play->setPosition(0, 0);    // covers window (50..150, 180..220)
        other->setPosition(0, 100); // covers window (50..150, 280..320)
    }
    // Touches come in with y counted down from the top of the 568-high window, while the tests use
    // y upwards: (100, 200) is sent as (100, 368).
    static Point view(Point p) { return {p.x, 568 - p.y}; }
    // Each helper sends the same touch id, so a down, its moves and its up are one gesture.
    void down(Point p) { director().touchesBegan({1}, {view(p)}); }
    void move(Point p) { director().touchesMoved({1}, {view(p)}); }
    void up(Point p) { director().touchesEnded({1}, {view(p)}); }
    void cancel(Point p) { director().touchesCancelled({1}, {view(p)}); }
    static void frame() { director().step(kFrame); }

public:
    // Public because the Refusal callbacks reach these through a MenuTest reference. A test body
    // is a class derived from MenuTest, and protected access through a base reference would not
    // compile.
    Scene* scene = nullptr;
    Layer* layer = nullptr;
    Menu* menu = nullptr;
    MenuItemImage* play = nullptr;
    MenuItemImage* other = nullptr;
    int fired = 0;
    int otherFired = 0;
};

TEST_F(MenuTest, SelectsOnBeganAndFiresOnReleaseOverTheItem) {
    down({100, 200});
    frame();
    EXPECT_TRUE(play->isSelected());
    EXPECT_TRUE(play->getSelectedImage()->isVisible());
    EXPECT_FALSE(play->getNormalImage()->isVisible());
    EXPECT_EQ(menu->getState(), Menu::State::TrackingTouch);
    EXPECT_EQ(fired, 0);
    // A different point from the press but still over the item, which spans 50..150 by 180..220;
    // only being over it counts.
    up({110, 205});
    frame();
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(play->isSelected());
    EXPECT_TRUE(play->getNormalImage()->isVisible());
    EXPECT_EQ(menu->getState(), Menu::State::Waiting);
}

// A gesture that starts on `play`, with the number of times each item should fire afterwards.
struct GestureCase {
    const char* title;
    std::vector<Point> moves;
    Point release;
    int played, othered;
};

TEST_F(MenuTest, MovingOffAnItemCancelsItsFire) {
    const std::vector<GestureCase> cases = {
        {"stay on", {{105, 205}}, {105, 205}, 1, 0},
        {"move off and release outside", {{300, 500}}, {300, 500}, 0, 0},
        {"move off and come back", {{300, 500}, {100, 200}}, {100, 200}, 1, 0},
        {"slide to the other item", {{100, 300}}, {100, 300}, 0, 1},
        {"release off the item without a move", {}, {300, 10}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // The fixture is shared by all cases in the loop, so the counts have to start again.
        fired = otherFired = 0;
        down({100, 200});
        for (Point p : c.moves) move(p);
        // The release point is tested in its own right: in the last case no move is sent, and
        // letting go at (300, 10) still fires nothing.
        up(c.release);
        frame();
        EXPECT_EQ(fired, c.played);
        EXPECT_EQ(otherFired, c.othered);
        EXPECT_FALSE(play->isSelected());
        EXPECT_FALSE(other->isSelected());
    }
}

TEST_F(MenuTest, CancelledUnselectsWithoutFiring) {
    down({100, 200});
    cancel({100, 200});
    frame();
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(play->isSelected());
    EXPECT_EQ(menu->getState(), Menu::State::Waiting);
}

// One reason for the menu to turn a touch down, applied to the fixture just before the touch.
struct Refusal {
    const char* title;
    std::function<void(MenuTest&)> apply;
};

TEST_F(MenuTest, TakesNoTouchWhenItOrItsItemCannot) {
    // Gets a touch only if no handler before it swallows it, so its count tells whether the menu
    // let the touch pass.
    struct Layered : Layer {
        int began = 0;
        void onTouchesBegan(const std::vector<Touch*>&) override { ++began; }
    };
    auto* below = scene->addChild(makeRef<Layered>());
    below->setTouchEnabled(true);
    const std::vector<Refusal> cases = {
        {"item disabled", [](MenuTest& t) { t.play->setEnabled(false); }},
        {"item invisible", [](MenuTest& t) { t.play->setVisible(false); }},
        {"menu disabled", [](MenuTest& t) { t.menu->setEnabled(false); }},
        {"menu invisible", [](MenuTest& t) { t.menu->setVisible(false); }},
        {"ancestor invisible", [](MenuTest& t) { t.layer->setVisible(false); }},
        {"touch off the items", [](MenuTest&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        c.apply(*this);
        below->began = 0;
        const Point where = std::string(c.title) == "touch off the items" ? Point(300, 10) : Point(100, 200);
        down(where);
        up(where);
        frame();
        EXPECT_EQ(fired, 0);
        EXPECT_EQ(below->began, 1); // not claimed, so it goes on
        // Undoes whatever the case changed, so that the next one is refused for its own reason
        // alone.
        play->setEnabled(true);
        play->setVisible(true);
        menu->setEnabled(true);
        menu->setVisible(true);
        layer->setVisible(true);
    }
    EXPECT_TRUE(play->getNormalImage()->isVisible());
}

TEST_F(MenuTest, DisabledItemShowsItsDisabledPicture) {
    play->setEnabled(false);
    EXPECT_TRUE(play->getDisabledImage()->isVisible());
    EXPECT_FALSE(play->getNormalImage()->isVisible());
    play->setEnabled(true);
    EXPECT_TRUE(play->getNormalImage()->isVisible());
}

// A handler at priority -127 still sees nothing, because the menu is asked first and swallows the
// touch it claims.
TEST_F(MenuTest, SwallowsAheadOfOtherHandlers) {
    struct Targeted : Layer {
        int began = 0;
        void registerWithTouchDispatcher() override {
            Director::instance().getTouchDispatcher().addTargetedHandler(this, -127, false);
        }
        // Counts the call, then claims the touch.
        bool onTouchBegan(Touch*) override { return ++began, true; }
    };
    auto* early = scene->addChild(makeRef<Targeted>());
    early->setTouchEnabled(true);
    down({100, 200});
    up({100, 200});
    frame();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(early->began, 0);
}

TEST_F(MenuTest, SwappingAPictureKeepsTheItemWorking) {
    textures.add("wide.png", 160, 40);
    // The item takes the size of its new picture and still has three children, so the old picture
    // was replaced, not kept beside it. Centred on x = 100 it now spans 20..180, and 170 lies
    // outside the old 50..150.
    play->setNormalImage("wide.png");
    EXPECT_EQ(play->getContentSize(), Size(160, 40));
    EXPECT_EQ(play->getChildrenCount(), 3u);
    down({170, 200}); // inside the wider picture only
    up({170, 200});
    frame();
    EXPECT_EQ(fired, 1);
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu) {
    play->setCallback([this](MenuItem*) {
        ++fired;
        // Takes the menu out of the tree while it is still handling the touch that called this.
        // The layer was its owner, so neither `menu` nor `play` is used afterwards.
        menu->removeFromParent();
    });
    down({100, 200});
    up({100, 200});
    frame();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

TEST_F(MenuTest, AlignsItemsVerticallyWithPadding) {
    // The first item goes on top. The column's top edge is at 45, and half an item below it is 25;
    // the next centre is 40 + 10 lower, at -25.
    menu->alignItemsVerticallyWithPadding(10);
    // Two items 40 high, 10 apart: 90 in all, centred on the menu's origin.
    EXPECT_EQ(play->getPosition(), Point(0, 25));
    EXPECT_EQ(other->getPosition(), Point(0, -25));
}

// A touch-down menu as the game builds one from the standard steps: fires on began, does not
// swallow, fires nothing on release.
class TouchDownMenu : public Menu {
public:
    static RefPtr<TouchDownMenu> create(std::vector<RefPtr<MenuItem>> items) {
        auto menu = makeRef<TouchDownMenu>();
        menu->initWithItems(items);
        return menu;
    }
    // Not swallowing is what lets the layer that holds this menu see the same touch.
    void registerWithTouchDispatcher() override {
        Director::instance().getTouchDispatcher().addTargetedHandler(this, 0, false);
    }
    bool onTouchBegan(Touch* touch) override {
        // With no item under the finger the touch is declined, and nothing is selected or fired.
        if (!selectItemForTouch(*touch)) return false;
        activateSelectedItem();
        return true;
    }
    // Only clears the selection. The callback already ran on began and must not run again.
    void onTouchEnded(Touch*) override { stopTracking(); }
};

TEST_F(MenuTest, SubclassesCanReplaceTheTouchHandling) {
    struct Layered : Layer {
        int began = 0;
        void onTouchesBegan(const std::vector<Touch*>&) override { ++began; }
    };
    // The fixture's own menu has an item at (100, 200) and would swallow the touch before this one
    // was judged.
    menu->removeFromParent();
    auto* holder = scene->addChild(makeRef<Layered>());
    holder->setTouchEnabled(true);
    int tools = 0;
    auto item = MenuItemImage::create("play.png", "play.png", [&](MenuItem*) { ++tools; });
    item->setPosition(100, 200);
    holder->addChild(TouchDownMenu::create({item}));
    down({100, 200});
    frame();
    EXPECT_EQ(tools, 1);
    EXPECT_EQ(holder->began, 1);
    up({100, 200});
    frame();
    // Still one: the release ended the gesture without firing.
    EXPECT_EQ(tools, 1);
    EXPECT_FALSE(item->isSelected());
}

} // namespace
} // namespace engine::test
