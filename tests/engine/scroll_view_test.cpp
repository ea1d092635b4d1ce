#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/menu_item.h"
#include "engine/renderer.h"
#include "engine/scroll_view.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

namespace {

using engine::Point;
using engine::ScrollView;

// A menu registered below scroll views in touch order, like the game's touch-down menus.
class LowMenu : public engine::Menu {
public:
    static engine::RefPtr<LowMenu> create(int priority) {
        auto m = engine::makeRef<LowMenu>();
        m->m_priority = priority;
        return m;
    }
    void registerWithTouchDispatcher() override {
        engine::Director::instance().getTouchDispatcher().addTargetedHandler(this, m_priority, true);
    }
    int m_priority = 1;
};

class ScrollViewTest : public engine::test::EngineTest {
protected:
    // A 100 x 100 window at (10, 20) onto 100 x 300 of content, scrolling vertically.
    void SetUp() override {
        EngineTest::SetUp();
        scene = runEmptyScene();
        view = ScrollView::create({100, 100});
        view->setContentSize({100, 300});
        view->setDirection(engine::ScrollDirection::Vertical);
        view->setPosition(10, 20);
        scene->addChild(view);
        stepFrames(1);
    }
    // Touches in window points (the director takes view pixels, y down).
    static Point toView(Point p) { return {p.x, 568 - p.y}; }
    void down(Point p) {
        director().touchesBegan({1}, {toView(p)});
        stepFrames(1);
    }
    void move(Point p) {
        director().touchesMoved({1}, {toView(p)});
        stepFrames(1);
    }
    void up(Point p) {
        director().touchesEnded({1}, {toView(p)});
        stepFrames(1);
    }

    engine::Scene* scene = nullptr;
    engine::RefPtr<ScrollView> view;
};

TEST_F(ScrollViewTest, BoundsFollowViewAndContentSizes) {
    EXPECT_EQ(view->maxContainerOffset(), Point(0, 0));
    EXPECT_EQ(view->minContainerOffset(), Point(0, -200));
    view->setContentOffset({50, -500});
    EXPECT_EQ(view->getContentOffset(), Point(0, -200));
    view->setContentOffset({0, -80});
    EXPECT_EQ(view->getContentOffset(), Point(0, -80));
    EXPECT_EQ(view->getContainer()->getPosition(), Point(0, -80));
    // Content smaller than the window cannot move.
    view->setContentSize({50, 60});
    EXPECT_EQ(view->minContainerOffset(), Point(0, 0));
    EXPECT_EQ(view->getContentOffset(), Point(0, 0));
}

TEST_F(ScrollViewTest, DragMovesTheContentVerticallyWithinItsBounds) {
    down({50, 70});
    EXPECT_FALSE(view->isDragging());
    move({80, 40}); // 30 down, and sideways which a vertical view ignores
    EXPECT_TRUE(view->isDragging());
    EXPECT_EQ(view->getContentOffset(), Point(0, -30));
    move({80, 60});
    EXPECT_EQ(view->getContentOffset(), Point(0, -10));
    move({80, 100}); // past the top bound
    EXPECT_EQ(view->getContentOffset(), Point(0, 0));
    move({80, -500}); // past the bottom bound
    EXPECT_EQ(view->getContentOffset(), Point(0, -200));
    up({80, -500});
    stepFrames(60);
    EXPECT_EQ(view->getContentOffset(), Point(0, -200));
}

TEST_F(ScrollViewTest, DragFollowsTheFingerInTheViewsOwnScale) {
    view->setScale(2); // on screen the window is 200 x 200
    down({50, 150});
    move({50, 110});
    EXPECT_EQ(view->getContentOffset(), Point(0, -20));
}

TEST_F(ScrollViewTest, ReleaseGlidesGentlyToAStop) {
    view->setContentOffset({0, -200});
    down({50, 70});
    for (int i = 1; i <= 5; ++i) move({50, 70.0f + 5.0f * static_cast<float>(i)}); // 5 points a frame: 300 per second
    const float released = view->getContentOffset().y;
    up({50, 95});
    ASSERT_TRUE(view->isMoving());
    float last = released, lastStep = 1e9f;
    int frames = 0;
    while (view->isMoving() && frames < 600) {
        stepFrames(1);
        const float stepSize = view->getContentOffset().y - last;
        EXPECT_GE(stepSize, 0);
        EXPECT_LE(stepSize, lastStep + 1e-4f); // never speeds up
        lastStep = stepSize;
        last = view->getContentOffset().y;
        ++frames;
    }
    EXPECT_GT(frames, 20);  // gentle: it takes a while ...
    EXPECT_LT(frames, 180); // ... but settles within three seconds
    EXPECT_GT(last - released, 30);
    EXPECT_LT(last - released, 150);
}

TEST_F(ScrollViewTest, GlideStopsAtABoundAndAStillFingerDoesNotFling) {
    view->setContentOffset({0, -20});
    down({50, 50});
    move({50, 60});
    move({50, 70});
    up({50, 70});
    stepFrames(120);
    EXPECT_EQ(view->getContentOffset(), Point(0, 0));
    EXPECT_FALSE(view->isMoving());

    view->setContentOffset({0, -100});
    down({50, 50});
    move({50, 60});
    stepFrames(30); // the finger rests before lifting
    up({50, 60});
    EXPECT_FALSE(view->isMoving());
    EXPECT_EQ(view->getContentOffset(), Point(0, -90));
}

TEST_F(ScrollViewTest, TouchesOutsideTheWindowOrOnAHiddenViewAreNotTaken) {
    down({50, 150}); // above the window (20..120)
    move({50, 100});
    up({50, 100});
    EXPECT_EQ(view->getContentOffset(), Point(0, 0));
    view->setVisible(false);
    down({50, 70});
    move({50, 40});
    up({50, 40});
    EXPECT_EQ(view->getContentOffset(), Point(0, 0));
}

TEST_F(ScrollViewTest, AMenuInsideStillReceivesTheTouch) {
    int fired = 0;
    auto item = engine::MenuItem::create([&](engine::MenuItem*) { ++fired; });
    item->setContentSize({40, 40});
    item->setPosition(50, 250); // content point; at offset -200 it sits at view y 50
    auto menu = LowMenu::create(1);
    menu->addChild(item);
    menu->setPosition(0, 0);
    view->addChild(menu, 3);
    ASSERT_EQ(menu->getParent(), view->getContainer());
    view->setContentOffset({0, -200});
    stepFrames(1);

    down({60, 70}); // window point of content (50, 250)
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(menu->getState(), engine::Menu::State::TrackingTouch);
    move({60, 72}); // the view takes the drag too: it does not swallow
    EXPECT_EQ(view->getContentOffset(), Point(0, -198));
    up({60, 72});
    EXPECT_EQ(fired, 1);

    // A menu at the view's own priority gets the touch as well.
    auto same = LowMenu::create(ScrollView::kHandlerPriority);
    int sameFired = 0;
    auto other = engine::MenuItem::create([&](engine::MenuItem*) { ++sameFired; });
    other->setContentSize({20, 20});
    other->setPosition(20, 240);
    same->addChild(other);
    view->getContainer()->addChild(same, 4);
    stepFrames(1);
    down({30, 62});
    up({30, 62});
    EXPECT_EQ(sameFired, 1);
}

TEST_F(ScrollViewTest, ClipsItsContentToTheWindow) {
    auto layer = engine::LayerColor::create({255, 0, 0, 255}, 100, 300);
    view->getContainer()->addChild(layer);
    view->setScale(0.5f);
    engine::test::RecordingRenderer r;
    scene->visit(r, engine::AffineTransform::identity(), 255);
    ASSERT_GE(r.calls.size(), 3u);
    EXPECT_EQ(r.calls.front(), "push");
    EXPECT_EQ(r.calls.back(), "pop");
    ASSERT_EQ(r.clips.size(), 1u);
    EXPECT_EQ(r.clips[0], engine::Rect(10, 20, 50, 50));
}

} // namespace
