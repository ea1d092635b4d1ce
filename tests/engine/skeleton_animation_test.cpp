/*
 * Runs SkeletonAnimation as the game does: it loads a skeleton and its atlas from disk, puts the
 * node into a running scene, steps frames, and inspects the pose or the quads handed to a
 * recording renderer. Load failures are judged by the log as well as by behaviour, since create()
 * returns a usable node even when its files are missing or damaged. Times rest on 60 frames a
 * second, with the first frame advancing nothing.
 */
#include "engine/renderer.h"
#include "engine/services.h"
#include "engine/skeleton_animation.h"
#include "engine_fixture.h"
#include "files.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using engine::SkeletonAnimation;
namespace fs = std::filesystem;

using engine::test::PngSizeLoader;
using engine::test::RecordingRenderer;

class SkeletonAnimationTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The loader is passed by address; as a member of the fixture it lives as long as the test
        // that uses it.
        director().getTextureCache().setLoader(&disk);
    }
    static engine::RefPtr<SkeletonAnimation> fixture(float scale = 1) {
        return SkeletonAnimation::create(fixturePath("skeleton_fixture.json").string(),
                                         fixturePath("skeleton_fixture.atlas").string(), scale);
    }
    // The bone's index is looked up by name in the shared skeleton data, then used in the node's
    // own bone list, which holds the current pose.
    float armRotation(const SkeletonAnimation& s) const {
        return s.getSkeleton().getBones()[static_cast<std::size_t>(s.getSkeleton().getData().findBone("arm"))].rotation;
    }
    PngSizeLoader disk;
};

TEST_F(SkeletonAnimationTest, AMissingAtlasPageLeavesItsRegionsUndrawnAndSaysSo) {
    auto s = fixture();
    // skeleton_fixture_b.png does not exist; eyes_shut lives on it.
    EXPECT_TRUE(engine::logContains("atlas: cannot load " + fixturePath("skeleton_fixture_b.png").string() +
                                    ": missing; the regions of " + fixturePath("skeleton_fixture.atlas").string() +
                                    " on it are not drawn"));
    EXPECT_EQ(engine::logLines().size(), 1u);
    ASSERT_NE(s->regionForSlot(0), nullptr);
    EXPECT_EQ(s->regionForSlot(0)->name, "body");
    auto* scene = runEmptyScene();
    scene->addChild(s);
    s->setAnimation("blink", false);
    stepFrames(2);
    // Two frames in, blink has switched slot 2 to eyes_shut, whose page failed to load, so there
    // is no region to draw. Thirty frames later the animation has passed its key at 0.2 s and
    // shows eyes_open, which lives on the good page.
    EXPECT_EQ(s->regionForSlot(2), nullptr); // eyes_shut
    stepFrames(30);
    ASSERT_NE(s->regionForSlot(2), nullptr);
    EXPECT_EQ(s->regionForSlot(2)->name, "eyes_open");
}

TEST_F(SkeletonAnimationTest, DrawsRegionsAsQuadsInDrawOrder) {
    auto s = fixture(2);
    s->setPosition(100, 100);
    s->setScale(0.5f); // with skeleton scale 2: authored size on screen
    RecordingRenderer r;
    // Three quads of four vertices make the 12 in the expected call; they fit into one call
    // because they share a texture.
    s->visit(r, engine::AffineTransform::identity(), 255);
    // body, hand, eyes_open: one page, one batch.
    ASSERT_EQ(r.calls, std::vector<std::string>{"draw 12"});
    EXPECT_EQ(r.quads[0].source->getName(), fixturePath("skeleton_fixture.png").string());
    // body: 40 x 100 centred 50 above the root.
    const auto* body = r.quads[0].vertices;
    // Vertex 0 is the bottom left corner and vertex 2 the top right. With the root at (100, 100) a
    // body 40 wide spans x 80 to 120, and 100 high standing on the root spans y 100 to 200. v
    // grows downward, so the bottom corner has the larger one.
    EXPECT_EQ(body[0].position, engine::Point(80, 100));
    EXPECT_EQ(body[2].position, engine::Point(120, 200));
    EXPECT_FLOAT_EQ(body[0].u, 0);
    EXPECT_FLOAT_EQ(body[0].v, 40.0f / 64); // bottom of the region
    EXPECT_FLOAT_EQ(body[2].u, 16.0f / 64);
    EXPECT_FLOAT_EQ(body[2].v, 0);
    // hand: region size 8 x 8, turned 90 degrees, at 5 along a bone scaled 2 at x 30.
    const auto* hand = r.quads[1].vertices;
    // The mean of the corners is the centre, whatever the rotation. The bone sits at 30 and the
    // offset of 5 is doubled by its scale, so the centre lies 30 + 10 = 40 right of the root.
    float cx = 0, cy = 0;
    for (int i = 0; i < 4; ++i) {
        cx += hand[i].position.x / 4;
        cy += hand[i].position.y / 4;
    }
    EXPECT_NEAR(cx, 100 + 40, 1e-3);
    EXPECT_NEAR(cy, 100, 1e-3);
    EXPECT_NEAR(hand[0].position.distance(hand[1].position), 8, 1e-3);
    EXPECT_NEAR(hand[1].position.distance(hand[2].position), 16, 1e-3); // turned onto the bone's doubled x
    // eyes: the slot colour's alpha times the node's opacity.
    EXPECT_EQ(r.quads[2].vertices[0].color.a, 128);
    // 128 x 127 / 255 is 63.7, which rounds to 64.
    s->setOpacity(127);
    RecordingRenderer faded;
    s->visit(faded, engine::AffineTransform::identity(), 255);
    EXPECT_EQ(faded.quads[2].vertices[0].color.a, 64);
}

TEST_F(SkeletonAnimationTest, TimeScaleSlowsTheAnimationInTheRunningScene) {
    auto* scene = runEmptyScene();
    auto s = fixture();
    scene->addChild(s);
    ASSERT_TRUE(s->setAnimation("wave", true));
    s->setTimeScale(0.4f);
    // wave turns the arm by 90 degrees a second, so time scale and angle can be checked against
    // each other.
    stepFrames(61);                         // one second after the first pass
    EXPECT_NEAR(armRotation(*s), 36, 0.01); // 0.4 s of the animation: 0.4 x 90
    EXPECT_EQ(s->getCurrentAnimation(), "wave");
}

TEST_F(SkeletonAnimationTest, ClearSetupPoseAndQueueChangeTheExpression) {
    auto* scene = runEmptyScene();
    auto s = fixture();
    scene->addChild(s);
    s->setAnimation("wave", true);
    stepFrames(31);
    EXPECT_NEAR(armRotation(*s), 45, 0.01);
    // Clearing the tracks stops the animation but leaves the arm where it was; the set-up pose has
    // to be restored separately to bring it back to 0.
    s->clearTracks();
    s->setToSetupPose();
    EXPECT_EQ(armRotation(*s), 0);
    ASSERT_TRUE(s->addAnimation("blink", false));
    // A second is well past blink's 0.4 s. It stays the current animation after its end, and since
    // it has no keys for the arm, the arm keeps its set-up angle.
    stepFrames(60);
    EXPECT_EQ(s->getCurrentAnimation(), "blink"); // holds its last pose
    EXPECT_EQ(armRotation(*s), 0);
    EXPECT_FALSE(s->setAnimation("dance", true));
    EXPECT_TRUE(engine::logContains("no animation \"dance\""));
    // A refused name leaves the running animation alone.
    EXPECT_EQ(s->getCurrentAnimation(), "blink");
}

TEST_F(SkeletonAnimationTest, BadFilesGiveAnEmptySkeletonThatTheGameCanStillDrive) {
    auto s = SkeletonAnimation::create("/nonexistent/girl.json", "/nonexistent/girl.atlas");
    ASSERT_TRUE(s);
    EXPECT_TRUE(engine::logContains("skeleton: cannot load /nonexistent/girl.json: missing"));
    EXPECT_TRUE(engine::logContains("atlas: cannot load /nonexistent/girl.atlas: missing"));
    // With no data each call must still be harmless: the game drives the node without checking
    // whether it loaded.
    EXPECT_FALSE(s->setAnimation("idle_Happy_full_EB", true));
    s->clearTracks();
    s->setToSetupPose();
    s->setTimeScale(0.4f);
    s->update(1);
    RecordingRenderer r;
    s->visit(r, engine::AffineTransform::identity(), 255);
    EXPECT_TRUE(r.quads.empty());

    // A skeleton whose atlas is no atlas draws nothing and says so once.
    engine::clearLog();
    // A real file of another format fails on its first line. The single log line also shows that
    // the missing regions are not reported on top of the unreadable atlas.
    const std::string notAnAtlas = fixturePath("particle_orbit.plist").string();
    auto noRegions = SkeletonAnimation::create(fixturePath("skeleton_fixture.json").string(), notAnAtlas);
    ASSERT_EQ(engine::logLines().size(), 1u);
    EXPECT_TRUE(engine::logContains("atlas: cannot load " + notAnAtlas + ": damaged (line 1: "));

    // One whose atlas reads but lacks its regions says how many, once.
    engine::clearLog();
    const TempDir dir;
    // The page exists and is named by its full path, so the texture loads and the lack of regions
    // is the one fault. All four attachments go into one counted message instead of a line each.
    writeFile(dir.file("bare.atlas"), fixturePath("skeleton_fixture.png").string() + "\nsize: 64, 64\n");
    auto bare = SkeletonAnimation::create(fixturePath("skeleton_fixture.json").string(), dir.file("bare.atlas"));
    ASSERT_EQ(engine::logLines().size(), 1u);
    EXPECT_TRUE(engine::logContains("atlas: cannot load " + dir.file("bare.atlas") + ": damaged (4 attachment(s) of " +
                                    fixturePath("skeleton_fixture.json").string() + " name regions missing from it"));
    RecordingRenderer none;
    noRegions->visit(none, engine::AffineTransform::identity(), 255);
    EXPECT_TRUE(none.quads.empty());
}

// The princess the asset pipeline writes, when it has been generated into the asset folder.
TEST_F(SkeletonAnimationTest, ThePrincessLoadsWithHerSixteenAnimations) {
    const std::string dir = GLIMMER_ASSET_DIR;
    // The assets are generated separately, so their absence skips the test instead of failing it.
    if (!fs::exists(dir + "girl.json") || !fs::exists(dir + "girl.atlas"))
        GTEST_SKIP() << "no generated girl.json in " << dir;
    // The files are then named relative to this root, as in the game.
    director().getTextureCache().setAssetRoot(dir);
    auto girl = SkeletonAnimation::create("girl.json", "girl.atlas");
    // Lines about other things are tolerated; one that mentions either of the two files means it
    // did not load cleanly.
    for (const std::string& line : engine::logLines()) EXPECT_EQ(line.find("girl."), std::string::npos) << line;
    for (const char* name :
         {"idle_Happy_full", "idle_Happy_full_EB", "idle_Happy_full_looking_down_side_EB",
          "idle_Happy_full_looking_left_side_EB", "idle_Happy_full_looking_right_side_EB",
          "idle_Happy_full_looking_up_side_EB", "idle_normal_EB", "idle_normal_looking_down_side_EB",
          "idle_normal_looking_left_side_EB", "idle_normal_looking_right_side_EB", "idle_normal_looking_up_side_EB",
          "idle_movement_1", "idle_movement_2", "idle_movement_3", "idle_movement_4", "idle_movemany_5"}) {
        // setAnimation() returns false for a name the skeleton lacks, so each call checks that the
        // animation exists.
        EXPECT_TRUE(girl->setAnimation(name, false)) << name;
    }
}

} // namespace
