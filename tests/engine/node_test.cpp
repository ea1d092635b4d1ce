/*
 * Checks how nodes place, draw, fade and run within their tree. Geometry tests set anchor, scale
 * and rotation and compare boxes or converted points with values worked out by hand. Drawing tests
 * attach a recording renderer and step the director, then read back the order or colour of what
 * the last frame drew. The rest follow parent and child links, inherited opacity and visibility,
 * and the enter and exit calls made when a subtree joins or leaves the running scene.
 */
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/touch.h"
#include "engine_fixture.h"

namespace engine::test {
namespace {

using NodeTest = EngineTest;

// Compares within a thousandth, since scaled and rotated corners carry float rounding.
void expectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.minX(), expected.minX(), 1e-3);
    EXPECT_NEAR(actual.minY(), expected.minY(), 1e-3);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3);
}

struct BoxCase {
    const char* name;
    bool layerLike; // anchor ignored for position
    Point anchor;
    Point position;
    float scaleX, scaleY, rotation;
    Rect expected;
};

TEST_F(NodeTest, BoundingBoxUnderAnchorScaleAndRotation) {
    // The node is 100 by 50. At 45 degrees each half extent is (50 + 25) / sqrt(2), which gives
    // the 75 and 150 terms. Mirroring about the left corner at x = 10 covers -90..10. A layer
    // keeps its unscaled corner at its position but still scales about its anchor: at half size
    // about the centre the corner moves to (25, 12.5), and squashed to 0.9 towards the top it
    // rises to 50 - 45 = 5.
    const std::vector<BoxCase> cases = {
        {"centred", false, {0.5f, 0.5f}, {200, 300}, 1, 1, 0, {150, 275, 100, 50}},
        {"scaled", false, {0.5f, 0.5f}, {200, 300}, 2, 2, 0, {100, 250, 200, 100}},
        {"rotated 90 clockwise", false, {0.5f, 0.5f}, {200, 300}, 1, 1, 90, {175, 250, 50, 100}},
        {"rotated 45",
         false,
         {0.5f, 0.5f},
         {0, 0},
         1,
         1,
         45,
         {-75 / std::sqrt(2.0f), -75 / std::sqrt(2.0f), 150 / std::sqrt(2.0f), 150 / std::sqrt(2.0f)}},
        {"mirrored from the corner", false, {0, 0}, {10, 20}, -1, 1, 0, {-90, 20, 100, 50}},
        {"anchor top right", false, {1, 1}, {100, 50}, 1, 1, 0, {0, 0, 100, 50}},
        {"layer: corner at position", true, {0.5f, 0.5f}, {10, 20}, 1, 1, 0, {10, 20, 100, 50}},
        {"layer scaled about its centre", true, {0.5f, 0.5f}, {0, 0}, 0.5f, 0.5f, 0, {25, 12.5f, 50, 25}},
        {"layer squashed towards its top edge", true, {0.5f, 1}, {0, 0}, 1, 0.9f, 0, {0, 5, 100, 45}},
        {"layer squashed towards its bottom edge", true, {0.5f, 0}, {0, 0}, 1, 0.9f, 0, {0, 0, 100, 45}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = Node::create();
        n->setContentSize({100, 50});
        n->setIgnoreAnchorPointForPosition(c.layerLike);
        n->setAnchorPoint(c.anchor);
        n->setPosition(c.position);
        n->setScaleX(c.scaleX);
        n->setScaleY(c.scaleY);
        n->setRotation(c.rotation);
        expectRect(n->boundingBox(), c.expected);
    }
}

TEST_F(NodeTest, LayersAndScenesFillTheWindowWithTheirCornerAtTheirPosition) {
    auto layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(320, 568));
    layer->setAnchorPoint({0.5f, 1});
    layer->setScaleY(0.9f);
    // The top edge stays at 568 and the height shrinks to 511.2, so the bottom rises to 56.8.
    expectRect(layer->boundingBox(), {0, 568 - 0.9f * 568, 320, 0.9f * 568});
    auto scene = Scene::create();
    EXPECT_TRUE(scene->isIgnoreAnchorPointForPosition());
    expectRect(scene->boundingBox(), {0, 0, 320, 568});
    auto menu = Menu::create();
    EXPECT_TRUE(menu->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(menu->getPosition(), Point(0, 0));
}

TEST_F(NodeTest, PointsConvertIntoANodesSpaceThroughItsAncestors) {
    auto root = Node::create();
    root->setPosition(100, 100);
    root->setScale(2);
    auto* child = root->addChild(Node::create());
    child->setContentSize({10, 10});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 0);
    child->setRotation(90);
    // The child's centre sits at root (10, 0) = world (120, 100).
    const Point centre = child->convertToNodeSpace({120, 100});
    EXPECT_NEAR(centre.x, 5, 1e-4);
    EXPECT_NEAR(centre.y, 5, 1e-4);
    // Its local +x points down on screen after a clockwise quarter turn, scaled by 2.
    const Point world = child->convertToWorldSpace({10, 5});
    // Local (10, 5) lies 5 to the right of the centre. The clockwise turn makes that 5 down and
    // the root's scale makes it 10, hence y = 100 - 10 = 90.
    EXPECT_NEAR(world.x, 120, 1e-4);
    EXPECT_NEAR(world.y, 90, 1e-4);
    // The touch holds the same world point, so it must convert to the same local x.
    Touch touch(1, {120, 100});
    const Point viaTouch = child->convertTouchToNodeSpace(touch);
    EXPECT_NEAR(viaTouch.x, 5, 1e-4);
}

TEST_F(NodeTest, ChildrenDrawByZOrderThenInsertionWithNegativesBeforeTheParent) {
    for (const char* name : {"parent", "a", "b", "c", "d", "e"}) textures.add(name, 4, 4);
    RecordingRenderer renderer;
    director().setRenderer(&renderer);
    auto* scene = runEmptyScene();
    auto* parent = scene->addChild(Sprite::create("parent"));
    parent->addChild(Sprite::create("a"), 1);
    parent->addChild(Sprite::create("b"), -1);
    parent->addChild(Sprite::create("c"), 0);
    parent->addChild(Sprite::create("d"), 1);
    Node* e = parent->addChild(Sprite::create("e"), -5);
    director().step(kFrame);
    // Lowest z first: e (-5) and b (-1) before the parent, then c (0). Then a and d, equal at 1,
    // keep the order they were added in.
    EXPECT_EQ(renderer.order(), (std::vector<std::string>{"e", "b", "parent", "c", "a", "d"}));
    // Changing z after the child was added must sort it again: e goes from first to last.
    e->setZOrder(2);
    // None of these children was given a tag, so looking up the invalid tag finds one of them.
    parent->getChildByTag(Node::kInvalidTag)->setVisible(false); // the first child in order: "b"
    director().step(kFrame);
    EXPECT_EQ(renderer.order(), (std::vector<std::string>{"parent", "c", "a", "d", "e"}));
    // Hiding the parent takes its whole subtree out of the frame, children with negative z
    // included.
    parent->setVisible(false);
    director().step(kFrame);
    EXPECT_TRUE(renderer.order().empty());
}

TEST_F(NodeTest, TagsAndRemoval) {
    auto parent = Node::create();
    Node* a = parent->addChild(Node::create(), 0, 11);
    parent->addChild(Node::create(), 0, 12);
    EXPECT_EQ(Node::create()->getTag(), -1);
    EXPECT_EQ(parent->getChildByTag(11), a);
    EXPECT_EQ(a->getParent(), parent.get());
    // The parent may have been the last owner, so `a` is not used after this.
    parent->removeChildByTag(11);
    EXPECT_EQ(parent->getChildByTag(11), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    parent->getChildByTag(12)->removeFromParent();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // Adding a child that has a parent moves it.
    auto other = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    // The node leaves its first parent as part of joining the second; it is never in both lists.
    other->addChild(child);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(child->getParent(), other.get());
}

TEST_F(NodeTest, DisplayedOpacityCascadesOnlyFromCascadingParents) {
    auto plain = Node::create();
    plain->setOpacity(100);
    auto* under = plain->addChild(Node::create());
    // A plain parent's 100 does not reach its child, which stays fully opaque.
    EXPECT_EQ(under->getDisplayedOpacity(), 255);

    auto menu = Menu::create();
    menu->setOpacity(150);
    textures.add("item.png", 10, 10);
    auto* item = menu->addChild(MenuItemImage::create("item.png", "item.png", nullptr));
    EXPECT_EQ(item->getDisplayedOpacity(), 150);
    EXPECT_EQ(item->getNormalImage()->getDisplayedOpacity(), 150);
    item->setOpacity(51);
    // Opacities multiply as fractions of 255: 150 * 51 / 255 = 30.
    EXPECT_EQ(item->getNormalImage()->getDisplayedOpacity(), 30);

    // And the drawn colour carries it.
    RecordingRenderer renderer;
    director().setRenderer(&renderer);
    auto* scene = runEmptyScene();
    scene->addChild(menu);
    director().step(kFrame);
    // One quad although the item has several pictures: only the normal one is visible.
    ASSERT_EQ(renderer.quads.size(), 1u);
    EXPECT_EQ(renderer.quads[0].vertices[0].color.a, 30);
}

// Writes its enter and exit calls to a shared log and notes whether the node already counted as
// running when onEnter was called. The log is not owned and must outlive the probe.
class Probe : public Node {
public:
    explicit Probe(std::vector<std::string>* log, std::string name) : m_log(log), m_name(std::move(name)) {}
    void onEnter() override { m_log->push_back("enter " + m_name + (isRunning() ? " running" : "")); }
    void onExit() override { m_log->push_back("exit " + m_name); }

private:
    std::vector<std::string>* m_log;
    std::string m_name;
};

TEST_F(NodeTest, EnterAndExitFollowTheRunningScene) {
    std::vector<std::string> log;
    auto parent = makeRef<Probe>(&log, "parent");
    // The parent is not running yet, so adding the child logs nothing.
    parent->addChild(makeRef<Probe>(&log, "child"));
    EXPECT_FALSE(parent->isRunning());
    auto* scene = runEmptyScene();
    scene->addChild(parent);
    EXPECT_TRUE(parent->getChildren()[0]->isRunning());
    // The local reference keeps the subtree alive after removal, so its state can still be read.
    parent->removeFromParent(false);
    EXPECT_FALSE(parent->isRunning());
    EXPECT_FALSE(parent->getChildren()[0]->isRunning());
    // Parents come before children both ways, and isRunning() is already true inside onEnter.
    EXPECT_EQ(log,
              (std::vector<std::string>{"enter parent running", "enter child running", "exit parent", "exit child"}));
}

// A node's own flag is not enough: c stays set to visible but is hidden by b, while hiding b
// leaves its parent a as it was.
TEST_F(NodeTest, VisibilityInTreeLooksAtEveryAncestor) {
    auto a = Node::create();
    auto* b = a->addChild(Node::create());
    auto* c = b->addChild(Node::create());
    EXPECT_TRUE(c->isVisibleInTree());
    b->setVisible(false);
    EXPECT_FALSE(c->isVisibleInTree());
    EXPECT_TRUE(a->isVisibleInTree());
}

} // namespace
} // namespace engine::test
