/*
 * Tests the particle node that wraps the emitter: loading a definition file, choosing its picture,
 * stepping inside a running scene and drawing. Loading a definition asks the texture cache for the
 * picture, so the fixture puts its own recording loader into the cache before a test body runs.
 * After that, time comes either from stepFrames(), which walks the scene, or from a direct
 * update(). A RecordingRenderer keeps the draw calls and quads of a visit, so vertices can be
 * compared with the emitter's particles.
 */
#include "engine/particle_system.h"
#include "engine/renderer.h"
#include "engine_fixture.h"
#include "files.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using engine::ParticleSystem;
namespace fs = std::filesystem;

// About 0.555, a positive multiplier applied to sizes after loading.
constexpr float kPosY = 568.0f / 1024.0f;

using engine::test::PngSizeLoader;
using engine::test::RecordingRenderer;

// gtest builds a new fixture for each test, so the loads recorded by disk start afresh. The cache
// is given the address of disk, so disk has to stay alive for as long as textures are loaded
// through it.
class ParticleSystemTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        director().getTextureCache().setLoader(&disk);
    }
    // Returns the full path, which create() takes and the log checks search for.
    std::string writeDefinition(const std::string& name, const std::string& text) {
        writeFile(writable.file(name), text);
        return writable.file(name);
    }

    TempDir writable;
    PngSizeLoader disk;
};

TEST_F(ParticleSystemTest, EmbeddedPictureStandsInForAMissingFile) {
    auto ps = ParticleSystem::create(fixturePath("particle_fountain.plist").string());
    ASSERT_TRUE(ps);
    ASSERT_NE(ps->getTexture(), nullptr);
    EXPECT_EQ(ps->getTexture()->getPixelWidth(), 4); // decoded from textureImageData
    // The fixture's blend factors 770 and 1 come out as the additive preset.
    EXPECT_EQ(ps->getBlendFunc(), engine::BlendFunc::additive());
    // The named file was looked for first, beside the definition.
    ASSERT_FALSE(disk.loads.empty());
    EXPECT_EQ(disk.loads.front(), fixturePath("particle_missing_dot.png").string());
}

TEST_F(ParticleSystemTest, NamedPictureBesideTheDefinitionIsUsed) {
    auto ps = ParticleSystem::create(fixturePath("particle_orbit.plist").string());
    EXPECT_EQ(ps->getTexture()->getName(), fixturePath("particle_dot.png").string());
    EXPECT_EQ(ps->getBlendFunc(), engine::BlendFunc::alpha());
}

TEST_F(ParticleSystemTest, EmitsWhileRunningAndResetStartsAfresh) {
    auto* scene = runEmptyScene();
    auto ps = ParticleSystem::create(fixturePath("particle_fountain.plist").string()); // 20 a second
    scene->addChild(ps);
    // 32 counted frames are 0.533 s, and 0.533 / 0.05 leaves 10 whole births.
    stepFrames(33); // the first frame adds no time: 0.53 s, births every 0.05 s
    EXPECT_EQ(ps->getParticleCount(), 10u);
    ps->reset();
    EXPECT_EQ(ps->getParticleCount(), 0u);
    // The frame without time is not repeated after reset(): all 16 count, and 0.267 / 0.05 gives
    // 5.
    stepFrames(16); // 0.27 s
    EXPECT_EQ(ps->getParticleCount(), 5u);
    ps->stop();
    // 2 s without births outlast the 1 s lifespan, so the last particle is gone.
    stepFrames(120);
    EXPECT_TRUE(ps->isFinished());
    EXPECT_EQ(ps->getParent(), scene); // a finished system stays unless asked
}

TEST_F(ParticleSystemTest, AutoRemoveTakesAFinishedSystemOut) {
    auto* scene = runEmptyScene();
    auto ps = ParticleSystem::create(fixturePath("particle_fountain.plist").string());
    // Emission stops at 0.1 s and the last particle lives about 1 s more. After 60 frames (0.98 s)
    // particles still live; after 120 they have died and the node has left. ps holds a reference,
    // so it can still be asked for its parent.
    ps->setDuration(0.1f);
    ps->setAutoRemoveOnFinish(true);
    scene->addChild(ps);
    stepFrames(60);
    EXPECT_EQ(ps->getParent(), scene);
    stepFrames(60);
    EXPECT_EQ(ps->getParent(), nullptr);
}

TEST_F(ParticleSystemTest, SizesMultipliedAfterLoadApplyToNewParticles) {
    auto ps = ParticleSystem::create(fixturePath("particle_fountain.plist").string());
    ps->setStartSize(ps->getStartSize() * kPosY);
    // The spread is scaled along with the size; otherwise the random variation would be larger in
    // proportion to the smaller particles.
    ps->setStartSizeVariance(ps->getStartSizeVariance() * kPosY);
    ps->setEndSize(ps->getEndSize() * kPosY);
    ps->setEndSizeVariance(ps->getEndSizeVariance() * kPosY);
    EXPECT_FLOAT_EQ(ps->getStartSize(), 32 * kPosY);
    EXPECT_FLOAT_EQ(ps->getEndSize(), 8 * kPosY);
    ps->update(0.05f); // one birth, aged 0.05 s of its 1 s
    ASSERT_EQ(ps->getParticleCount(), 1u);
    // (32 - 24 * 0.05) * 0.555 = 30.8 * 0.555, about 17.08.
    const float expected = 32 * kPosY + (8 - 32) * kPosY * 0.05f;
    EXPECT_NEAR(ps->getEmitter().getParticles()[0].size, expected, 1e-4);

    // A negative end size still means "keep the start size" once multiplied.
    auto keep = ParticleSystem::create(fixturePath("particle_orbit.plist").string());
    // The factor is positive, so the sign that marks the special case survives.
    keep->setEndSize(keep->getEndSize() * kPosY);
    // Passes the first birth, due at 0.25 s.
    keep->update(0.3f);
    ASSERT_GE(keep->getParticleCount(), 1u);
    EXPECT_FLOAT_EQ(keep->getEmitter().getParticles()[0].size, 10);
}

TEST_F(ParticleSystemTest, DrawsOneQuadPerParticleThroughTheTransform) {
    auto* scene = runEmptyScene();
    auto ps = ParticleSystem::create(fixturePath("particle_orbit.plist").string()); // radius mode, size 10
    ps->setPosition(100, 200);
    ps->setScale(2);
    scene->addChild(ps);
    stepFrames(20); // 0.32 s: a birth every 2 s / 8 = 0.25 s
    ASSERT_EQ(ps->getParticleCount(), 1u);
    RecordingRenderer r;
    scene->visit(r, engine::AffineTransform::identity(), 255);
    ASSERT_EQ(r.calls, std::vector<std::string>{"draw 4"});
    EXPECT_EQ(r.quads[0].source, ps->getTexture());
    const engine::Particle& p = ps->getEmitter().getParticles()[0];
    // The mean of the four corners is the particle's centre, whatever its rotation.
    float cx = 0, cy = 0;
    for (const auto& v : r.quads[0].vertices) {
        cx += v.position.x / 4;
        cy += v.position.y / 4;
    }
    // The node's scale applies to the particle's offset, and then its position is added.
    EXPECT_NEAR(cx, 100 + 2 * p.x, 1e-3);
    EXPECT_NEAR(cy, 200 + 2 * p.y, 1e-3);
    const auto& v = r.quads[0].vertices;
    EXPECT_NEAR(v[0].position.distance(v[1].position), 20, 1e-3); // size 10 at scale 2
    EXPECT_EQ(v[0].u, 0);
    EXPECT_EQ(v[0].v, 1); // bottom-left corner takes the bottom of the picture
}

TEST_F(ParticleSystemTest, FreeParticlesStayWhereTheyWereBornWhenTheSystemMoves) {
    auto* scene = runEmptyScene();
    auto ps = ParticleSystem::create(fixturePath("particle_orbit.plist").string());
    ps->setRotation(0);
    ps->setScale(0.5f);
    scene->addChild(ps);
    stepFrames(20);
    ASSERT_EQ(ps->getParticleCount(), 1u);
    RecordingRenderer before;
    scene->visit(before, engine::AffineTransform::identity(), 255);
    ps->setPosition(300, 0);
    RecordingRenderer after;
    scene->visit(after, engine::AffineTransform::identity(), 255);
    // No update ran between the two visits, so drawing itself has to place a free particle by its
    // birthplace and cancel the node's move.
    EXPECT_NEAR(after.quads[0].vertices[0].position.x, before.quads[0].vertices[0].position.x, 1e-3);
    ps->setPositionType(engine::ParticlePositionType::Relative);
    // Particle origins are rewritten in update(), so the new type shows after the next one. 0.01 s
    // is short enough that the orbit hardly moves the particle.
    ps->update(0.01f);
    RecordingRenderer relative;
    scene->visit(relative, engine::AffineTransform::identity(), 255);
    // The node moved by 300; the 10 to spare covers the particle's own motion.
    EXPECT_GT(relative.quads[0].vertices[0].position.x, before.quads[0].vertices[0].position.x + 290);
}

TEST_F(ParticleSystemTest, BadFilesGiveAnEmptySystemAndOneLineNamingTheFile) {
    struct Case {
        const char* name;
        const char* text; // null: no file at all
        const char* message;
    };
    const Case cases[] = {
        {"absent.plist", nullptr, "missing"},
        {"broken.plist", "<plist><dict><key>maxParticles", "broken XML"},
        {"nan.plist",
         "<plist><dict><key>maxParticles</key><real>nan</real><key>particleLifespan</key><real>1</real></dict></plist>",
         "not finite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so that the line count below is about this file alone.
        engine::clearLog();
        const std::string path = c.text ? writeDefinition(c.name, c.text) : writable.file(c.name);
        auto ps = ParticleSystem::create(path);
        ASSERT_TRUE(ps);
        // A reset and a full second give an emitter that wrongly came alive the chance to emit.
        ps->reset();
        ps->update(1);
        EXPECT_EQ(ps->getParticleCount(), 0u);
        const auto lines = engine::logLines();
        // The nan file also names no texture, yet a single line is expected, with the file and the
        // cause in it.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(path), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.message), std::string::npos) << lines[0];
    }
}

TEST_F(ParticleSystemTest, MissingPictureWithoutEmbeddedDataDrawsUntextured) {
    const std::string path = writeDefinition(
        "plain.plist", "<plist><dict><key>maxParticles</key><real>4</real><key>particleLifespan</key><real>1</real>"
                       "<key>startParticleSize</key><real>5</real><key>textureFileName</key><string>nowhere.png</"
                       "string></dict></plist>");
    auto ps = ParticleSystem::create(path);
    EXPECT_TRUE(engine::logContains("nowhere.png"));
    // 4 births a second for 0.5 s make 2 particles, drawn together in one call.
    ps->update(0.5f);
    RecordingRenderer r;
    ps->visit(r, engine::AffineTransform::identity(), 255);
    ASSERT_EQ(r.calls.size(), 1u);
    ASSERT_FALSE(r.quads.empty());
    EXPECT_EQ(r.quads[0].source, nullptr);
}

// The game's definitions, when the asset pipeline has generated them into the asset folder.
TEST_F(ParticleSystemTest, TheGamesDefinitionsLoadCleanly) {
    // Names are appended without a separator, so this path has to end in one.
    const std::string dir = GLIMMER_ASSET_DIR;
    const char* names[] = {"ToolCompleteParticle.plist", "PhaseCompleteParticle.plist", "shower_view1_particle.plist",
                           "Steam.plist", "pimple_parti.plist"};
    // The first file stands for the whole set: if it is there, the others have to be too, or what
    // they log fails the test.
    if (!fs::exists(dir + names[0])) GTEST_SKIP() << "no generated particle definitions in " << dir;
    for (const char* name : names) {
        engine::clearLog();
        auto ps = ParticleSystem::create(dir + name);
        for (const std::string& line : engine::logLines()) ADD_FAILURE() << line;
        EXPECT_GT(ps->getEmitter().getDef().maxParticles, 0) << name;
        // 0.2 s has to cover at least one birth in each definition.
        ps->update(0.2f);
        EXPECT_GT(ps->getParticleCount(), 0u) << name;
    }
}

} // namespace
