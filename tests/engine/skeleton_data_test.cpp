/*
 * Tests the layers below the node without a scene or textures: parsing a skeleton and an atlas
 * from text, posing bones and slots, and advancing animations in time. Parsed data is shared and
 * constant, AnimationState keeps the time and the queue, and Skeleton holds the pose that the
 * state writes into. World transforms are computed from the local values in a separate step, so
 * they have to be refreshed after a pose changes. Both parsers report bad input through a flag and
 * a message and return empty data instead of a partial result.
 */
#include "engine/atlas.h"
#include "engine/skeleton_data.h"
#include "engine/skeleton_pose.h"
#include "files.h"

#include <gtest/gtest.h>

namespace {

using engine::AnimationState;
using engine::Skeleton;

// The fixture is parsed once, on first use, and shared from then on. It is constant, so tests
// cannot affect each other through it. A parse failure is recorded against whichever test asks
// first.
std::shared_ptr<const engine::SkeletonData> fixtureData() {
    static const auto data = [] {
        auto r = engine::parseSkeletonData(readFixture("skeleton_fixture.json"));
        EXPECT_TRUE(r.ok) << r.error;
        return r.data;
    }();
    return data;
}

// A posed fixture skeleton driven by its own animation state.
struct Rig {
    Skeleton skeleton{fixtureData()};
    AnimationState state{fixtureData()};
    // Splits the time into equal steps but poses once at the end, so the result reflects the final
    // time. The order matters: apply() writes local values and updateWorldTransform() derives the
    // world ones from them. Steps let a test check that many small updates add up to the same
    // place as one big one.
    void advance(float seconds, int steps = 1) {
        for (int i = 0; i < steps; ++i) state.update(seconds / static_cast<float>(steps));
        state.apply(skeleton);
        skeleton.updateWorldTransform();
    }
    const Skeleton::Bone& bone(const char* name) const {
        return skeleton.getBones()[static_cast<std::size_t>(skeleton.getData().findBone(name))];
    }
    const Skeleton::Slot& slot(const char* name) const {
        return skeleton.getSlots()[static_cast<std::size_t>(skeleton.getData().findSlot(name))];
    }
    // The pose stores an index into the slot's attachment list, negative when nothing is attached;
    // the name itself has to come from the shared data.
    std::string attachment(const char* slotName) const {
        const int i = slot(slotName).attachment;
        if (i < 0) return "(none)";
        return skeleton.getData()
            .slots[static_cast<std::size_t>(skeleton.getData().findSlot(slotName))]
            .attachments[static_cast<std::size_t>(i)]
            .name;
    }
};

TEST(SkeletonData, ReadsBonesSlotsSkinAndAnimations) {
    const auto& d = *fixtureData();
    ASSERT_EQ(d.bones.size(), 3u);
    EXPECT_EQ(d.bones[2].name, "hand");
    // Parents are stored as indices into the same array: 1 is the arm.
    EXPECT_EQ(d.bones[2].parent, 1);
    EXPECT_FLOAT_EQ(d.bones[2].scaleX, 2);
    EXPECT_FLOAT_EQ(d.bones[2].scaleY, 1);
    ASSERT_EQ(d.slots.size(), 3u);
    EXPECT_EQ(d.slots[1].name, "hand"); // array order is draw order
    const engine::RegionAttachment& hand = d.slots[1].attachments.at(0);
    // The attachment is called "hand" but draws the region "hand_open", so the two names have to
    // be kept apart.
    EXPECT_EQ(hand.region, "hand_open");
    // The file gives no size for this one; the size then comes from the atlas region when it is
    // drawn.
    EXPECT_FALSE(hand.hasSize);
    EXPECT_FLOAT_EQ(hand.rotation, 90);
    EXPECT_EQ(d.slots[2].attachments.size(), 2u);
    // Colours are written as hex bytes and read as fractions: an alpha byte of 128 becomes 128 /
    // 255, about 0.502.
    EXPECT_NEAR(d.slots[2].color.a, 128.0f / 255, 1e-6);
    EXPECT_EQ(d.animations.size(), 3u);
    EXPECT_FLOAT_EQ(d.findAnimation("wave")->duration, 1);
    EXPECT_FLOAT_EQ(d.findAnimation("blink")->duration, 0.4f); // given, not its last key
    EXPECT_FLOAT_EQ(d.findAnimation("grow")->duration, 2);
}

TEST(SkeletonPose, SetupPoseChainsParentTransforms) {
    // No advance() is called: a new skeleton already stands in its set-up pose with its world
    // transforms computed.
    Rig r;
    // hand: 20 along an unrotated arm at x 10.
    EXPECT_FLOAT_EQ(r.bone("hand").world.tx, 30);
    EXPECT_FLOAT_EQ(r.bone("hand").world.ty, 0);
    EXPECT_FLOAT_EQ(r.bone("hand").world.a, 2); // its own scaleX
    EXPECT_EQ(r.attachment("eyes"), "eyes_open");
}

TEST(SkeletonPose, BonesAtKnownTimes) {
    struct Case {
        float time;
        float armAngle;
        float handX; // translate added to the set-up x of 20
    };
    // The arm turns evenly by 90 degrees a second, so 0.25 s gives 22.5. The hand moves 10 in the
    // first half second, holds until the key at 0.75 s, then moves another 10 by the end.
    const Case cases[] = {
        {0.0f, 0, 20},  {0.25f, 22.5f, 25}, {0.5f, 45, 30}, {0.75f, 67.5f, 30}, // stepped key holds
        {1.0f, 90, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.time << " s");
        // A new rig per case starts at time 0, so c.time is the absolute time in the animation.
        Rig r;
        ASSERT_TRUE(r.state.setAnimation("wave", false));
        r.advance(c.time);
        EXPECT_NEAR(r.bone("arm").rotation, c.armAngle, 1e-4);
        EXPECT_NEAR(r.bone("hand").x, c.handX, 1e-4);
    }
    // At 90 degrees clockwise the arm's +x points down the screen.
    Rig r;
    r.state.setAnimation("wave", false);
    r.advance(1.0f);
    // The arm sits at x 10 and the hand is now 40 along it. Turned to point straight down, that
    // puts the hand at (10, -40).
    EXPECT_NEAR(r.bone("hand").world.tx, 10, 1e-4);
    EXPECT_NEAR(r.bone("hand").world.ty, -40, 1e-4);
}

TEST(SkeletonPose, LoopWrapsAndNonLoopHoldsTheLastPose) {
    for (const bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        Rig r;
        r.state.setAnimation("wave", loop);
        // Five steps of 0.25 s run past the end of an animation that lasts 1 s. Looping wraps to
        // 0.25 s, which is 22.5 degrees; playing once stops at the final 90.
        r.advance(1.25f, 5);
        EXPECT_NEAR(r.bone("arm").rotation, loop ? 22.5f : 90.0f, 1e-3);
    }
}

TEST(SkeletonPose, SlotTimelinesSwitchAttachmentsAndColours) {
    Rig r;
    r.state.setAnimation("blink", false);
    r.advance(0.1f);
    EXPECT_EQ(r.attachment("eyes"), "eyes_shut");
    EXPECT_NEAR(r.slot("eyes").color.g, 0.75f, 1e-4);
    // In float, 0.1 + 0.1 equals 0.2 exactly, so this lands on the key and shows that a key counts
    // from its own time on, not just after it.
    r.advance(0.1f);
    EXPECT_EQ(r.attachment("eyes"), "eyes_open"); // key at exactly 0.2
    // At 0.5 s blink is over; the slot keeps the value of its last colour key.
    r.advance(0.3f);
    EXPECT_NEAR(r.slot("eyes").color.a, 0.0f, 1e-4);

    Rig g;
    g.state.setAnimation("grow", false);
    // The two advances step from 0.999 s to 1.001 s, just either side of the key at 1 s. That key
    // names no attachment, which empties the slot.
    g.advance(0.999f);
    EXPECT_EQ(g.attachment("hand"), "hand"); // before the first key: the set-up attachment
    g.advance(0.002f);
    EXPECT_EQ(g.attachment("hand"), "(none)");
    EXPECT_NEAR(g.bone("root").scaleY, 2.0f, 1e-2);
}

TEST(AnimationState, QueuedAnimationFollowsANonLoopingOne) {
    Rig r;
    r.state.setAnimation("blink", false);
    ASSERT_TRUE(r.state.addAnimation("wave", true));
    // blink lasts 0.4 s. At 0.39 it is still playing; the next 0.11 s finishes it and leaves 0.1 s
    // over, which has to be passed on to wave: 0.1 x 90 = 9 degrees. Starting wave from zero
    // instead would make queued animations drift behind real time.
    r.advance(0.39f);
    EXPECT_EQ(r.state.getCurrent()->name, "blink");
    r.advance(0.11f); // 0.5: wave has played 0.1 s
    ASSERT_EQ(r.state.getCurrent()->name, "wave");
    EXPECT_NEAR(r.bone("arm").rotation, 9.0f, 1e-3);
    EXPECT_TRUE(r.state.isCurrentLooping());
}

TEST(AnimationState, QueuedAnimationWaitsForTheEndOfALoopCycle) {
    Rig r;
    r.state.setAnimation("wave", true);
    // A loop has no end of its own, so the queued animation waits for the current cycle to finish,
    // here at 2.0 s. At 2.1 s it has played for 0.1 s.
    r.advance(1.3f); // in the second cycle
    r.state.addAnimation("blink", false);
    r.advance(0.6f); // 1.9
    EXPECT_EQ(r.state.getCurrent()->name, "wave");
    r.advance(0.2f); // 2.1: the cycle ended at 2.0
    EXPECT_EQ(r.state.getCurrent()->name, "blink");
    EXPECT_NEAR(r.state.getCurrentTime(), 0.1f, 1e-4);
    EXPECT_EQ(r.attachment("eyes"), "eyes_shut");
    EXPECT_FLOAT_EQ(r.bone("arm").rotation, 0); // blink does not move the arm: set-up pose
}

TEST(AnimationState, ClearHoldsThePoseUntilSetupPose) {
    Rig r;
    r.state.setAnimation("wave", true);
    r.advance(0.5f);
    r.state.clearTracks();
    EXPECT_EQ(r.state.getCurrent(), nullptr);
    // With no track there is nothing to apply, so the arm keeps its 45 degrees; a running wave
    // would have brought it to 72 by now.
    r.advance(0.3f);
    EXPECT_NEAR(r.bone("arm").rotation, 45, 1e-4);
    r.skeleton.setToSetupPose();
    // Restoring the set-up pose changes local values, so the world transforms are refreshed before
    // they are checked.
    r.skeleton.updateWorldTransform();
    EXPECT_FLOAT_EQ(r.bone("arm").rotation, 0);
    EXPECT_FLOAT_EQ(r.bone("hand").world.tx, 30);
    // Queued after a clear, an animation starts at once (how the title screen changes expression).
    ASSERT_TRUE(r.state.addAnimation("wave", false));
    r.advance(0.25f);
    EXPECT_NEAR(r.bone("arm").rotation, 22.5f, 1e-4);
}

TEST(AnimationState, TimeScaleSlowsEveryAnimation) {
    Rig r;
    // Set before the animation is chosen, and still in force for it: the scale belongs to the
    // state, not to one animation.
    r.state.setTimeScale(0.4f);
    r.state.setAnimation("wave", false);
    r.advance(1.0f, 60);
    EXPECT_NEAR(r.bone("arm").rotation, 36.0f, 1e-3); // 0.4 s of the animation
    // 2.5 s in all, times 0.4, is exactly the animation's length of 1 s.
    r.advance(1.5f, 90);
    EXPECT_NEAR(r.bone("arm").rotation, 90.0f, 1e-3); // ended at 2.5 s of real time
}

TEST(AnimationState, UnknownNamesAreRefused) {
    Rig r;
    r.state.setAnimation("wave", true);
    EXPECT_FALSE(r.state.setAnimation("dance", true));
    EXPECT_FALSE(r.state.addAnimation("dance", true));
    // Neither refusal disturbs what is playing.
    EXPECT_EQ(r.state.getCurrent()->name, "wave");
}

TEST(SkeletonData, BadInputGivesAnEmptySkeletonAndSaysWhy) {
    struct Case {
        const char* what;
        const char* json;
        const char* message;
    };
    // Each text is as small as it can be while holding one fault, so the message can come from no
    // other check. The expected messages are fragments: they pin the reason and the offending name
    // but leave the rest of the wording free.
    const Case cases[] = {
        {"broken JSON", R"({"bones": [)", "broken JSON"},
        {"not an object", R"([1, 2])", "top level"},
        {"no bones", R"({"slots": []})", "no bones"},
        {"bones wrong type", R"({"bones": {"name": "root"}})", "not an array"},
        {"nameless bone", R"({"bones": [{"x": 1}]})", "no name"},
        {"twice", R"({"bones": [{"name": "a"}, {"name": "a"}]})", "named twice"},
        {"missing parent", R"({"bones": [{"name": "a", "parent": "b"}]})", "parent \"b\""},
        {"number as text", R"({"bones": [{"name": "a", "x": "3"}]})", "not a number"},
        {"absurd number", R"({"bones": [{"name": "a", "x": 1e300}]})", "out of range"},
        {"slot missing bone", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "b"}]})",
         "missing bone \"b\""},
        {"attachment not in skin",
         R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "attachment": "x"}]})",
         "not in skins.default"},
        {"bad colour", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "pink"}]})", "hex"},
        {"skin missing slot", R"({"bones": [{"name": "a"}], "skins": {"default": {"s": {}}}})", "missing slot"},
        {"mesh attachment", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
            "skins": {"default": {"s": {"m": {"type": "mesh"}}}}})",
         "only regions"},
        {"animation missing bone",
         R"({"bones": [{"name": "a"}], "animations": {"run": {"bones": {"leg": {"rotate": []}}}}})",
         "animation \"run\" names missing bone \"leg\""},
        {"animation missing slot", R"({"bones": [{"name": "a"}], "animations": {"run": {"slots": {"s": {}}}}})",
         "missing slot"},
        {"unknown timeline", R"({"bones": [{"name": "a"}], "animations": {"run": {"bones": {"a": {"shear": []}}}}})",
         "unknown bone timeline"},
        {"keys out of order", R"({"bones": [{"name": "a"}], "animations": {"run": {"bones": {"a": {"rotate":
            [{"time": 1}, {"time": 0.5}]}}}}})",
         "before the key"},
        {"negative time",
         R"({"bones": [{"name": "a"}], "animations": {"run": {"bones": {"a": {"rotate": [{"time": -1}]}}}}})",
         "negative"},
        {"bad curve",
         R"({"bones": [{"name": "a"}], "animations": {"run": {"bones": {"a": {"rotate": [{"curve": 3}]}}}}})", "curve"},
        {"missing attachment key", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
            "animations": {"run": {"slots": {"s": {"attachment": [{"name": "ghost"}]}}}}})",
         "\"ghost\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = engine::parseSkeletonData(c.json);
        EXPECT_FALSE(r.ok);
        // Data is present even after a failure, merely empty, so callers can build a Skeleton from
        // it without a null check.
        ASSERT_NE(r.data, nullptr);
        EXPECT_TRUE(r.data->empty());
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    }
}

TEST(SkeletonPose, AnEmptySkeletonPosesNothing) {
    // An unfinished object fails to parse and yields the empty data that a missing or broken file
    // would lead to.
    const auto empty = engine::parseSkeletonData("{").data;
    Skeleton s(empty);
    AnimationState st(empty);
    EXPECT_FALSE(st.setAnimation("idle", true));
    // Updating, applying and transforming must all cope with having no bones and no current
    // animation.
    st.update(1);
    st.apply(s);
    s.updateWorldTransform();
    EXPECT_TRUE(s.getBones().empty());
}

TEST(Atlas, ReadsPagesAndRegions) {
    const auto r = engine::parseAtlas(readFixture("skeleton_fixture.atlas"));
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.atlas.pages.size(), 2u);
    EXPECT_EQ(r.atlas.pages[0].file, "skeleton_fixture.png");
    EXPECT_EQ(r.atlas.pages[1].width, 32);
    ASSERT_EQ(r.atlas.regions.size(), 4u);
    const engine::AtlasRegion* eyes = r.atlas.find("eyes_open");
    ASSERT_NE(eyes, nullptr);
    // A region names its page by index. eyes_shut sits on the second page, so losing one image
    // need not affect regions on the other.
    EXPECT_EQ(eyes->page, 0);
    EXPECT_EQ(eyes->x, 24);
    EXPECT_EQ(eyes->width, 10);
    EXPECT_EQ(eyes->height, 4);
    EXPECT_EQ(r.atlas.find("eyes_shut")->page, 1);
    // An unknown region is reported as null, which callers have to check.
    EXPECT_EQ(r.atlas.find("nose"), nullptr);
    // Windows line ends and unknown page settings are fine.
    const auto crlf =
        engine::parseAtlas("p.png\r\nsize: 8, 8\r\nfilter: Linear,Linear\r\na\r\n  xy: 1, 2\r\n  size: 3, 4\r\n");
    ASSERT_TRUE(crlf.ok) << crlf.error;
    // This 2 is the last value on a line ending in \r\n, so a carriage return left in place would
    // end up attached to it.
    EXPECT_EQ(crlf.atlas.regions.at(0).y, 2);
}

TEST(Atlas, BadInputGivesNoRegionsAndNamesTheLine) {
    struct Case {
        const char* what;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"region before page", "a\n  xy: 0, 0\n  size: 1, 1\n", "line 1: region \"a\" comes before any page"},
        {"page without size", "p.png\nfilter: x\na\n  xy: 0, 0\n  size: 1, 1\n", "has no size"},
        {"outside its page", "p.png\nsize: 8, 8\na\n  xy: 4, 4\n  size: 5, 1\n", "line 3: region \"a\" lies outside"},
        {"not numbers", "p.png\nsize: 8, 8\na\n  xy: one, two\n  size: 1, 1\n", "line 4: xy wants"},
        {"negative", "p.png\nsize: 8, 8\na\n  xy: -1, 0\n  size: 1, 1\n", "xy out of range"},
        {"absurd page", "p.png\nsize: 99999999999, 8\n", "page size out of range"},
        {"no xy", "p.png\nsize: 8, 8\na\n  size: 1, 1\n", "has no xy"},
        {"twice", "p.png\nsize: 8, 8\na\n  xy: 0, 0\n  size: 1, 1\na\n  xy: 0, 0\n  size: 1, 1\n", "named twice"},
        {"rotated", "p.png\nsize: 8, 8\na\n  rotate: true\n", "rotated"},
        {"unindented region key", "p.png\nsize: 8, 8\na\n  xy: 0, 0\nsize: 1, 1\n", "indented"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = engine::parseAtlas(c.text);
        EXPECT_FALSE(r.ok);
        // In the "twice" case the first region is valid on its own, yet it is dropped too: one
        // error discards the whole atlas.
        EXPECT_TRUE(r.atlas.regions.empty());
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    }
}

} // namespace
