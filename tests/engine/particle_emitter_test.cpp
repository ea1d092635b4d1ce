/*
 * Checks how a particle definition is read and how it is simulated, with no scene or renderer
 * involved. The parsing tests feed in plist text, from fixtures or built here, and look at the
 * result's ok flag, error, warnings and def. The emitter tests skip parsing: they fill a
 * ParticleDef in code, advance an emitter and read back its particles. run() steps by 1/64 s,
 * which is exact in binary, so sums of steps hit times such as 0.125 s without rounding and a test
 * can name the very step on which something happens.
 */
#include "engine/particle_emitter.h"
#include "files.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::ParticleDef;
using engine::ParticleEmitter;

std::string plist(const std::string& body) { return "<plist version=\"1.0\"><dict>" + body + "</dict></plist>"; }

// The smallest valid definition plus `extra` keys.
std::string minimal(const std::string& extra = {}) {
    // extra comes after the three required keys, so a case can add a key but not change one of
    // these: repeating maxParticles makes a duplicate, which the parser refuses.
    return plist("<key>maxParticles</key><integer>8</integer><key>particleLifespan</key><real>1</real>"
                 "<key>textureFileName</key><string>dot.png</string>" +
                 extra);
}

// Fields not set here keep the defaults of ParticleDef. Births come at maxParticles / lifespan per
// second, so (8, 1) gives one every 0.125 s and (2, 10) one every 5 s. A duration of -1 emits
// without end.
ParticleDef steadyDef(int maxParticles, float lifespan, float duration) {
    ParticleDef d;
    d.maxParticles = maxParticles;
    d.lifespan = lifespan;
    d.duration = duration;
    d.startSize = 10;
    return d;
}

// 64 default steps add up to exactly 1 s; a dt of 1/60 would round and could move a birth or death
// to the neighbouring step.
void run(ParticleEmitter& e, int steps, float dt = 1.0f / 64) {
    for (int i = 0; i < steps; ++i) e.update(dt);
}

TEST(ParticleDef, LoadsTheValuesItHolds) {
    const auto r = engine::parseParticleDef(readFixture("particle_fountain.plist"));
    ASSERT_TRUE(r.ok) << r.error;
    const ParticleDef& d = r.def;
    EXPECT_EQ(d.maxParticles, 20);
    EXPECT_FLOAT_EQ(d.duration, 2);
    EXPECT_FLOAT_EQ(d.lifespan, 1);
    EXPECT_FLOAT_EQ(d.angle, 90);
    EXPECT_FLOAT_EQ(d.speed, 100);
    EXPECT_FLOAT_EQ(d.gravityY, -50);
    EXPECT_FLOAT_EQ(d.startColor.g, 0.5f);
    EXPECT_FLOAT_EQ(d.startColor.b, 0.25f);
    EXPECT_FLOAT_EQ(d.finishColor.b, 1);
    EXPECT_FLOAT_EQ(d.finishColor.a, 0);
    EXPECT_FLOAT_EQ(d.startSize, 32);
    EXPECT_FLOAT_EQ(d.finishSize, 8);
    EXPECT_FLOAT_EQ(d.rotationEnd, 90);
    EXPECT_EQ(d.mode, engine::EmitterMode::Gravity);
    EXPECT_EQ(d.blendSource, 770);
    EXPECT_EQ(d.blendDestination, 1);
    EXPECT_EQ(d.textureFileName, "particle_missing_dot.png");
    EXPECT_FLOAT_EQ(d.emissionRate(), 20);

    std::vector<std::uint8_t> png;
    std::string error;
    ASSERT_TRUE(engine::decodeTextureImageData(d.textureImageData, png, error)) << error;
    const std::string expected = readFixture("particle_dot.png");
    // Built from the whole range so that zero bytes inside the picture are compared too.
    EXPECT_EQ(std::string(png.begin(), png.end()), expected);
}

TEST(ParticleDef, RadiusModeAndIntegerRealInterchange) {
    const auto r = engine::parseParticleDef(readFixture("particle_orbit.plist"));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.def.mode, engine::EmitterMode::Radius);
    EXPECT_FLOAT_EQ(r.def.maxRadius, 100);
    EXPECT_FLOAT_EQ(r.def.rotatePerSecond, 90);
    // A real where an integer is expected, and the other way round.
    const auto swapped = engine::parseParticleDef(
        plist("<key>maxParticles</key><real>12</real><key>particleLifespan</key><integer>2</integer>"
              "<key>textureFileName</key><string>a.png</string>"));
    ASSERT_TRUE(swapped.ok) << swapped.error;
    EXPECT_EQ(swapped.def.maxParticles, 12);
    EXPECT_FLOAT_EQ(swapped.def.lifespan, 2);
}

TEST(ParticleDef, BadInputGivesAnEmptyDefinitionAndSaysWhy) {
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    // Cases that alter or drop a required key spell out the whole plist. Built on minimal(), the
    // negative count would be a second maxParticles and fail with the duplicate error instead of
    // its own.
    const Case cases[] = {
        {"broken XML", "<plist><dict><key>maxParticles</key>", "broken XML"},
        {"not a plist", "<html/>", "no <plist>"},
        {"missing count",
         plist("<key>particleLifespan</key><real>1</real><key>textureFileName</key><string>a</string>"),
         "maxParticles"},
        {"missing life", plist("<key>maxParticles</key><real>1</real><key>textureFileName</key><string>a</string>"),
         "particleLifespan"},
        {"missing texture", plist("<key>maxParticles</key><real>1</real><key>particleLifespan</key><real>1</real>"),
         "textureFileName"},
        {"duplicate key", minimal("<key>maxParticles</key><integer>5</integer>"), "twice"},
        {"negative count alone",
         plist("<key>maxParticles</key><integer>-5</integer><key>particleLifespan</key><real>1</real>"
               "<key>textureFileName</key><string>a</string>"),
         "negative"},
        {"NaN", minimal("<key>speed</key><real>nan</real>"), "speed"},
        {"infinity", minimal("<key>angle</key><real>inf</real>"), "angle"},
        {"absurd magnitude", minimal("<key>gravityy</key><real>1e30</real>"), "out of range"},
        {"text for a number", minimal("<key>speed</key><string>fast</string>"), "wants a number"},
        {"junk in a number", minimal("<key>speed</key><real>12abc</real>"), "not a number"},
        {"number for text",
         plist("<key>maxParticles</key><real>1</real><key>particleLifespan</key><real>1</real>"
               "<key>textureFileName</key><real>3</real>"),
         "wants a <string>"},
        {"bool for a number", minimal("<key>duration</key><true/>"), "wants a number"},
        {"emitter type", minimal("<key>emitterType</key><integer>7</integer>"), "emitterType"},
        {"blend factor", minimal("<key>blendFuncSource</key><integer>5</integer>"), "blend factor"},
        {"huge blend factor", minimal("<key>blendFuncDestination</key><integer>99999999999</integer>"), "blend factor"},
        {"key without value", minimal("<key>speed</key>"), "no value"},
        {"negative life",
         plist("<key>maxParticles</key><real>1</real><key>particleLifespan</key><real>-1</real>"
               "<key>textureFileName</key><string>a</string>"),
         "negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = engine::parseParticleDef(c.text);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
        // A refused file leaves no half-filled definition: the count is 0 even where a valid
        // maxParticles of 8 came before the bad key.
        EXPECT_EQ(r.def.maxParticles, 0);
    }
}

TEST(ParticleDef, AMillionParticlesIsCappedWithAWarning) {
    const auto r = engine::parseParticleDef(
        plist("<key>maxParticles</key><integer>1000000</integer><key>particleLifespan</key><real>1</real>"
              "<key>textureFileName</key><string>a</string>"));
    // Too large a count is lowered and reported, not refused, so ok stays true and the message
    // goes into warnings.
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.def.maxParticles, engine::kMaxParticlesCap);
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_NE(r.warnings[0].find("capped"), std::string::npos);
}

TEST(ParticleDef, BrokenTextureDataIsRefused) {
    // One buffer serves every call, so bytes left by a failed decode would show up in the check.
    std::vector<std::uint8_t> out;
    for (const char* bad : {"", "@@@@", "aGVsbG8=", "H4sI"}) {
        SCOPED_TRACE(testing::Message() << '"' << bad << '"');
        std::string error;
        EXPECT_FALSE(engine::decodeTextureImageData(bad, out, error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(out.empty());
    }
}

TEST(ParticleEmitter, EmitsMaxOverLifespanPerSecond) {
    // 8 particles living 1 s: one birth every 0.125 s = every 8 steps of 1/64 s.
    ParticleEmitter e(steadyDef(8, 1, -1));
    // 7 steps are 0.109 s, just short of the first birth. Step 8 lands on 0.125 s exactly, and 24
    // more reach 0.5 s, the time of the fourth.
    run(e, 7);
    EXPECT_EQ(e.getParticleCount(), 0u);
    run(e, 1);
    EXPECT_EQ(e.getParticleCount(), 1u);
    run(e, 24);
    EXPECT_EQ(e.getParticleCount(), 4u);
    // At steady state births and deaths balance at the maximum, never above it.
    std::size_t most = 0;
    for (int i = 0; i < 256; ++i) {
        e.update(1.0f / 64);
        most = std::max(most, e.getParticleCount());
    }
    EXPECT_EQ(most, 8u);
    // Leaves room for a particle that has died before its successor is born.
    EXPECT_GE(e.getParticleCount(), 7u);
}

TEST(ParticleEmitter, DurationEndsEmissionAndTheSystemFinishes) {
    ParticleEmitter e(steadyDef(8, 1, 0.5f));
    run(e, 31); // just before 0.5 s
    EXPECT_TRUE(e.isActive());
    run(e, 1); // 0.5 s
    // The fourth birth falls due on the very step that ends emission and still happens: 0.125,
    // 0.25, 0.375 and 0.5 s. While particles are left the system is inactive but not finished.
    EXPECT_FALSE(e.isActive());
    EXPECT_EQ(e.getParticleCount(), 4u);
    EXPECT_FALSE(e.isFinished());
    run(e, 62); // the last particle, born at 0.5 s, lives until 1.5 s
    EXPECT_FALSE(e.isFinished());
    // The step of birth already ages a particle by a full dt, so 63 further steps complete the 64
    // that make up its 1 s.
    run(e, 1);
    EXPECT_TRUE(e.isFinished());
}

TEST(ParticleEmitter, ResetStartsAfreshAndStopLetsParticlesPlayOut) {
    ParticleEmitter e(steadyDef(8, 1, -1));
    run(e, 40);
    ASSERT_EQ(e.getParticleCount(), 5u);
    e.reset();
    EXPECT_EQ(e.getParticleCount(), 0u);
    EXPECT_FLOAT_EQ(e.getElapsed(), 0);
    EXPECT_TRUE(e.isActive());
    run(e, 40);
    EXPECT_EQ(e.getParticleCount(), 5u);

    e.stop();
    run(e, 8);
    EXPECT_EQ(e.getParticleCount(), 5u); // no births, and the oldest (0.625 s) still lives
    // The youngest was born on the last step before stop(), so 8 + 64 steps outlast its 1 s.
    run(e, 64);
    EXPECT_TRUE(e.isFinished());
    e.reset();
    run(e, 8);
    EXPECT_EQ(e.getParticleCount(), 1u); // a finished system starts again on reset
}

TEST(ParticleEmitter, GravityModeMovesAndFadesParticles) {
    ParticleDef d = steadyDef(1, 2, -1);
    // Launch speed points straight up and gravity sideways, so y shows the speed alone and x the
    // acceleration alone.
    d.angle = 90;
    d.speed = 100;
    d.gravityX = 64;
    d.startColor = {1, 0, 0, 1};
    d.finishColor = {0, 0, 1, 0};
    d.startSize = 30;
    d.finishSize = 10;
    d.rotationStart = 0;
    d.rotationEnd = 180;
    ParticleEmitter e(d);
    run(e, 128); // one birth every 2 s: the first at 2 s
    ASSERT_EQ(e.getParticleCount(), 1u);
    // With the step of birth this makes 64 steps, half of the 2 s lifespan, so colour, size and
    // rotation are halfway: size 30 + (10 - 30) / 2 = 20.
    run(e, 63); // 1 s of life
    const engine::Particle& p = e.getParticles()[0];
    EXPECT_NEAR(p.y, 100.0f, 0.5f);
    // The wider margin allows for integration in steps: adding gravity to the velocity before each
    // move gives 32.5 after 64 steps, not 32.
    EXPECT_NEAR(p.x, 32.0f, 1.0f); // half of 64 * t²
    EXPECT_NEAR(p.color.r, 0.5f, 0.01f);
    EXPECT_NEAR(p.color.a, 0.5f, 0.01f);
    EXPECT_NEAR(p.size, 20.0f, 0.1f);
    EXPECT_NEAR(p.rotation, 90.0f, 0.5f);
}

TEST(ParticleEmitter, RadiusModeCirclesInwards) {
    ParticleDef d = steadyDef(1, 1, -1);
    d.mode = engine::EmitterMode::Radius;
    d.maxRadius = 100;
    d.minRadius = 20;
    d.rotatePerSecond = 180;
    d.finishSize = -1; // keeps the start size
    ParticleEmitter e(d);
    run(e, 64);
    ASSERT_EQ(e.getParticleCount(), 1u);
    // 31 steps and the step of birth are 0.5 s: radius 100 + (20 - 100) / 2 = 60, angle 180 * 0.5
    // = 90.
    run(e, 31); // half a life: radius 60, turned 90 degrees from +x
    const engine::Particle& p = e.getParticles()[0];
    EXPECT_NEAR(std::hypot(p.x, p.y), 60.0f, 0.5f);
    EXPECT_NEAR(p.x, 0.0f, 1.5f);
    EXPECT_NEAR(p.y, 60.0f, 0.5f);
    EXPECT_FLOAT_EQ(p.size, 10);
}

TEST(ParticleEmitter, FreeParticlesKeepTheirBirthplaceRelativeOnesFollow) {
    for (const auto type : {engine::ParticlePositionType::Free, engine::ParticlePositionType::Relative}) {
        SCOPED_TRACE(type == engine::ParticlePositionType::Free ? "free" : "relative");
        ParticleEmitter e(steadyDef(2, 10, -1));
        e.setPositionType(type);
        // One large update covers the 5 s birth interval, so exactly one particle is born, with
        // the emitter at (5, 7).
        e.update(5.0f, 5, 7);
        ASSERT_EQ(e.getParticleCount(), 1u);
        // Too short for a second birth. The emitter has moved, and this update rewrites a relative
        // particle's origin to the new place but leaves a free one's alone.
        e.update(0.1f, 50, 70);
        const engine::Particle& p = e.getParticles()[0];
        const bool free = type == engine::ParticlePositionType::Free;
        EXPECT_FLOAT_EQ(p.originX, free ? 5.0f : 50.0f);
        EXPECT_FLOAT_EQ(p.originY, free ? 7.0f : 70.0f);
    }
}

TEST(ParticleEmitter, EmptyDefinitionNeverEmits) {
    ParticleEmitter e{ParticleDef{}};
    run(e, 100);
    EXPECT_EQ(e.getParticleCount(), 0u);
    // With nothing alive and nothing to come it counts as finished, and reset() does not revive
    // it.
    EXPECT_TRUE(e.isFinished());
    e.reset();
    run(e, 100);
    EXPECT_EQ(e.getParticleCount(), 0u);
}

} // namespace
