/*
 * Covers three small services: seeded random numbers, the in-memory log and the notification
 * centre. Observers are registered under an owner node and an event name, and they go away when
 * the owner leaves its parent, even in the middle of a post.
 */
#include "engine/log.h"
#include "engine/notification.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine_fixture.h"

namespace engine::test {
namespace {

TEST(RandomTest, SameSeedSameSequenceAndBoundedDraws) {
    Random a(42), b(42), c(43);
    std::vector<std::uint32_t> xs, ys, zs;
    for (int i = 0; i < 100; ++i) {
        xs.push_back(a.next());
        ys.push_back(b.next());
        zs.push_back(c.next());
    }
    EXPECT_EQ(xs, ys);
    EXPECT_NE(xs, zs);
    // Setting the seed again restarts the sequence from its first number.
    a.setSeed(42);
    EXPECT_EQ(a.next(), xs[0]);
    int low3[8] = {};
    // Masking with 7 keeps the low three bits, so 8000 draws give about 1000 per value. The bound
    // of 800 leaves room for chance, and the fixed seed makes the outcome repeatable.
    for (int i = 0; i < 8000; ++i) ++low3[a.next() & 7u];
    for (int n : low3) EXPECT_GT(n, 800); // all eight compliments come up
    EXPECT_LT(a.nextBelow(3), 3u);
    // No number lies below 0, so an empty range is defined to give 0.
    EXPECT_EQ(a.nextBelow(0), 0u);
    const float f = a.nextFloat();
    EXPECT_GE(f, 0.0f);
    EXPECT_LT(f, 1.0f);
}

TEST(LogTest, PrintfLinesGoToTheSinkUntilCleared) {
    setLogToStderr(false);
    clearLog();
    log("counter==%d", 10);
    log("Key Back of %s", "HiddenObject");
    EXPECT_EQ(logLines(), (std::vector<std::string>{"counter==10", "Key Back of HiddenObject"}));
    EXPECT_TRUE(logContains("HiddenObject"));
    clearLog();
    EXPECT_TRUE(logLines().empty());
    // The switch outlives this test, so it is turned back on for the tests that follow.
    setLogToStderr(true);
}

using NotificationTest = EngineTest;

TEST_F(NotificationTest, ObserversHearPostsUntilTheirOwnerLeaves) {
    auto& centre = director().getNotificationCenter();
    auto* scene = runEmptyScene();
    Node* a = scene->addChild(Node::create());
    Node* b = scene->addChild(Node::create());
    std::vector<std::string> heard;
    centre.addObserver(a, "event_come_to_foreground", [&](Ref*) { heard.push_back("a"); });
    centre.addObserver(b, "event_come_to_foreground", [&](Ref*) { heard.push_back("b"); });
    centre.addObserver(b, "other", [&](Ref*) { heard.push_back("b other"); });
    centre.post("event_come_to_foreground");
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));
    a->removeFromParent(); // leaves (and is freed)
    heard.clear();
    centre.post("event_come_to_foreground");
    EXPECT_EQ(heard, (std::vector<std::string>{"b"}));
    // Removal goes by owner and name together: b's observer for "other" stays.
    centre.removeObserver(b, "event_come_to_foreground");
    EXPECT_EQ(centre.observerCount("event_come_to_foreground"), 0u);
    EXPECT_EQ(centre.observerCount("other"), 1u);
}

TEST_F(NotificationTest, AnObserverMayRemoveItsOwnerWhileBeingCalled) {
    auto& centre = director().getNotificationCenter();
    auto* scene = runEmptyScene();
    Node* a = scene->addChild(Node::create());
    Node* b = scene->addChild(Node::create());
    int bHeard = 0;
    // a is called first and removes b while the post is still running. b was registered when the
    // post began, so the centre has to notice the removal before it reaches b's observer.
    centre.addObserver(a, "go", [&](Ref*) { b->removeFromParent(); });
    centre.addObserver(b, "go", [&](Ref*) { ++bHeard; });
    centre.post("go");
    EXPECT_EQ(bHeard, 0);
}

} // namespace
} // namespace engine::test
