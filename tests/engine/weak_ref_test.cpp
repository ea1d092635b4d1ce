/*
 * Checks when a weak handle to a node turns null: after its last owner lets go, after removal from
 * the tree, and already while its destructor runs. The tests also show that handles add nothing to
 * the reference count, can be pointed at another node and may outlive their target. The last one
 * follows layers through a scene change in the director.
 */
#include "engine/layer.h"
#include "engine/node.h"
#include "engine/weak_ref.h"
#include "engine_fixture.h"

#include <functional>

namespace engine::test {
namespace {

using WeakRefTest = EngineTest;

// Runs a check from its destructor, while its children and its own members still exist.
class Probe : public Node {
public:
    ~Probe() override {
        // A probe without a hook dies quietly; calling an empty std::function would throw from a
        // destructor.
        if (onDestroy) onDestroy();
    }
    std::function<void()> onDestroy;
};

TEST_F(WeakRefTest, ReadsTheNodeWhileItLivesAndNullOnceItIsFreed) {
    struct Case {
        const char* name;
        // Takes the owner by reference so that a case can move it away. Each case must end with no
        // owner left.
        std::function<void(RefPtr<Node>&, Node& parent)> free;
    };
    const std::vector<Case> cases{
        {"last owner lets go", [](RefPtr<Node>& owner, Node&) { owner.reset(); }},
        {"removed from its parent",
         [](RefPtr<Node>& owner, Node& parent) {
             // Moving the owner in makes the parent the only one to hold the node. A copy would
             // leave the caller's reference, and removal would not free it.
             Node* child = parent.addChild(std::move(owner));
             child->removeFromParent();
         }},
        {"freed with its parent's subtree",
         [](RefPtr<Node>& owner, Node& parent) {
             Node* middle = parent.addChild(Node::create());
             middle->addChild(std::move(owner));
             middle->removeFromParent();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto parent = Node::create();
        RefPtr<Node> owner = Node::create();
        Node* raw = owner.get();
        WeakRef<Node> handle = raw;
        WeakRef<Node> copy = handle;
        WeakRef<Node> moved = WeakRef<Node>(handle);
        EXPECT_EQ(handle.get(), raw);
        EXPECT_TRUE(copy);
        EXPECT_EQ(moved, raw);
        // The count is 1 with three handles in existence: only `owner` counts.
        EXPECT_EQ(raw->getRefCount(), 1) << "handles do not own";

        c.free(owner, *parent);
        // From here `raw` dangles, so the checks go through the handles alone.
        for (const WeakRef<Node>* h : {&handle, &copy, &moved}) {
            EXPECT_EQ(h->get(), nullptr);
            EXPECT_FALSE(*h);
            EXPECT_EQ(*h, nullptr);
        }
    }
}

TEST_F(WeakRefTest, ReadsNullFromTheStartOfItsObjectsDestruction) {
    // Both start as true, so a hook that never ran fails the test too.
    struct Seen {
        bool self = true;
        bool parent = true;
    } seen;
    auto parent = makeRef<Probe>();
    auto* child = parent->addChild(makeRef<Probe>());
    WeakRef<Probe> parentHandle = parent.get();
    WeakRef<Probe> childHandle = child;
    parent->onDestroy = [&] { seen.self = parentHandle.get() != nullptr; };
    child->onDestroy = [&] { seen.parent = parentHandle.get() != nullptr; };

    // Drops the only owner. The parent's hook runs first, then the child is freed with it and runs
    // its own.
    parent.reset();
    EXPECT_FALSE(seen.self) << "the handle cleared before the destructor ran";
    EXPECT_FALSE(seen.parent) << "a child freed with its parent never sees the dying parent";
    EXPECT_EQ(childHandle, nullptr);
}

TEST_F(WeakRefTest, ANodeDestroyedWithoutOwnersAndAHandleThatOutlivesIt) {
    WeakRef<Node> handle;
    {
        Node unowned; // never counted: only its destructor can clear the handle
        handle = &unowned;
        EXPECT_EQ(handle.get(), &unowned);
    }
    EXPECT_EQ(handle, nullptr);

    // Reassigned and reset handles follow their new target; the flags are freed with the last
    // handle (the leak checker sees any that is not).
    auto a = Node::create();
    auto b = Node::create();
    handle = a;
    handle = b.get();
    EXPECT_EQ(handle, b.get());
    // The handle has moved on to b, so the end of its former target must not clear it.
    a.reset();
    EXPECT_EQ(handle, b.get());
    handle.reset();
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(b->getRefCount(), 1);
}

TEST_F(WeakRefTest, ALayerOfAReplacedSceneReadsNullOnceTheSwapHasHappened) {
    auto first = Scene::create();
    WeakRef<Layer> oldLayer = first->addChild(Layer::create());
    run(first);
    first.reset(); // the director is its only owner now

    auto second = Scene::create();
    WeakRef<Layer> newLayer = second->addChild(Layer::create());
    // The director keeps its own reference to the waiting scene, so the reset on the next line
    // does not free it.
    director().replaceScene(second);
    second.reset();
    EXPECT_NE(oldLayer, nullptr) << "still running until the next step";

    // The swap takes place in this step; the old scene loses its last owner and takes its layer
    // with it.
    stepFrames(1);
    EXPECT_EQ(oldLayer, nullptr);
    ASSERT_NE(newLayer, nullptr);
    EXPECT_TRUE(newLayer->isRunning());
}

} // namespace
} // namespace engine::test
