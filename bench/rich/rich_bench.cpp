// Per-frame cost of 1,000 particles and of the princess skeleton: update + draw. The CPU
// variants draw into a renderer that only counts vertices, so they measure simulation and
// quad generation; the frame variants run whole headless frames through the real renderer.
// The princess is the generated "girl.json" when the asset folder has it, else the small test
// fixture; the label says which.
#include "engine/director.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/render_texture.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/skeleton_animation.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace {

// Each warm-up and timed step advances by this same amount, so the simulated time depends on the
// number of steps and not on how fast the machine runs them.
constexpr double kDt = 1.0 / 60;

// Textures of a fixed size without reading files, so the CPU variants draw every region.
class SizedLoader : public engine::TextureLoader {
public:
    // Reads no file: a path of any kind yields a 1024 x 1024 texture, with the path passed along
    // as its third argument.
    engine::RefPtr<engine::Texture> load(const std::string& path) override {
        return engine::makeRef<engine::Texture>(1024, 1024, path);
    }
    engine::RefPtr<engine::Texture> loadFromMemory(std::span<const std::uint8_t>, const std::string& name) override {
        return load(name);
    }
};

// Discards the quads and keeps only totals. The clip calls do nothing, so quads that a real clip
// would cut away are counted too. The totals are not reset between iterations, so a reader has to
// divide by the iteration count.
class CountingRenderer : public engine::Renderer {
public:
    void drawQuads(const engine::Texture*, std::span<const engine::Vertex> v, engine::BlendFunc) override {
        vertices += v.size();
        ++calls;
    }
    void pushClip(const engine::Rect&) override {}
    void popClip() override {}
    std::size_t vertices = 0, calls = 0;
};

// A fountain that keeps about 1,000 particles alive: 1,000 a second living 1 s.
engine::ParticleDef thousandParticles() {
    engine::ParticleDef d;
    d.maxParticles = 1000;
    d.duration = -1;
    d.lifespan = 1;
    d.lifespanVariance = 0.2f;
    d.angle = 90;
    d.angleVariance = 40;
    d.speed = 200;
    d.speedVariance = 50;
    d.gravityY = -300;
    d.radialAccel = 10;
    d.tangentialAccel = 20;
    d.startSize = 24;
    d.startSizeVariance = 8;
    d.finishSize = 6;
    d.rotationEnd = 360;
    d.startColor = {1, 0.8f, 0.9f, 1};
    d.finishColor = {0.6f, 0.7f, 1, 0};
    d.sourceVarianceX = 40;
    return d;
}

// The picture is written once, on the first call, and later calls return the same string. If
// saving throws, the static stays uninitialised and the next call tries again.
const std::string& particlePicture() {
    static const std::string path = [] {
        constexpr int n = 32;
        engine::Image img{n, n, std::vector<std::uint8_t>(n * n * 4)};
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Distance of the pixel's centre from the picture's centre, as a fraction of the
                // radius. At x = y = 15 it is 0.707 / 16 = 0.044, giving alpha 243; at the corner
                // x = y = 0 it is 21.9 / 16 = 1.37, giving alpha 0.
                const float r = std::hypot(x + 0.5f - n / 2.0f, y + 0.5f - n / 2.0f) / (n / 2.0f);
                std::uint8_t* p = &img.rgba[(y * n + x) * 4];
                p[0] = p[1] = p[2] = 255;
                // The test for r >= 1 has to stay: beyond the radius the product is negative, and
                // converting a negative float to an unsigned byte is undefined.
                p[3] = r >= 1 ? 0 : static_cast<std::uint8_t>(255 * (1 - r));
            }
        const auto file = (std::filesystem::temp_directory_path() / "glimmer-bench-particle.png").string();
        if (!img.saveToFile(file, true)) throw std::runtime_error("cannot write " + file);
        return file;
    }();
    return path;
}

struct Princess {
    std::string json, atlas, label;
};

Princess princess() {
    const std::string assets = GLIMMER_BENCH_ASSETS;
    // Both files must exist; with only one of them the fixture pair is used, so a skeleton is not
    // matched with an atlas from the other folder.
    if (std::filesystem::exists(assets + "/girl.json") && std::filesystem::exists(assets + "/girl.atlas"))
        return {assets + "/girl.json", assets + "/girl.atlas", "girl.json"};
    const std::string fixtures = GLIMMER_BENCH_FIXTURES;
    return {fixtures + "/skeleton_fixture.json", fixtures + "/skeleton_fixture.atlas",
            "fixture skeleton (no girl.json)"};
}

engine::RefPtr<engine::SkeletonAnimation> makePrincess(const Princess& p) {
    auto girl = engine::SkeletonAnimation::create(p.json, p.atlas);
    girl->setPosition(160, 88);
    girl->setScaleX(0.2f);
    girl->setScaleY(0.28f);
    girl->setTimeScale(0.4f);
    // Play the busiest animation so every timeline is sampled.
    std::string busiest;
    // Starting from zero with a strict comparison means an animation without entries is not
    // chosen, and among equals the first one met wins. Entries of the three kinds are added up: 3
    // bones and 1 colour make 4, which loses to 5 bones.
    std::size_t most = 0;
    for (const auto& [name, anim] : girl->getSkeleton().getData().animations) {
        const std::size_t n = anim.bones.size() + anim.colors.size() + anim.attachments.size();
        if (n > most) {
            most = n;
            busiest = name;
        }
    }
    if (!busiest.empty()) girl->setAnimation(busiest, true);
    return girl;
}

void BM_Particles1000_Cpu(benchmark::State& state) {
    engine::setLogToStderr(false);
    auto ps = engine::ParticleSystem::createWithDef(thousandParticles(), nullptr);
    // 120 steps are 2 simulated seconds, twice the mean lifespan, so the fountain has filled up
    // before timing starts.
    for (int i = 0; i < 120; ++i) ps->update(static_cast<float>(kDt));
    CountingRenderer r;
    std::size_t alive = 0;
    for (auto _ : state) {
        ps->update(static_cast<float>(kDt));
        ps->visit(r, engine::AffineTransform::identity(), 255);
        // Summed over all iterations: divided by their number it gives the mean population, and
        // whole it is the base of the time per particle.
        alive += ps->getParticleCount();
    }
    state.counters["particles"] = static_cast<double>(alive) / static_cast<double>(state.iterations());
    // Memory held per live particle: its state and the four vertices drawn for it.
    state.counters["bytes_per_particle"] = static_cast<double>(sizeof(engine::Particle) + 4 * sizeof(engine::Vertex));
    // A rate inverted is time divided by the count: 1,000 live particles in an iteration of 50
    // microseconds show as 50 ns each.
    state.counters["per_particle"] =
        benchmark::Counter(static_cast<double>(alive), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine::Director::instance().reset();
}

void BM_Skeleton_Cpu(benchmark::State& state) {
    engine::setLogToStderr(false);
    SizedLoader loader;
    // Has to come before makePrincess, so that the atlas's textures are asked of this loader. The
    // cache is given the address of a local, which is declared ahead of the skeleton and so is
    // destroyed after it.
    engine::Director::instance().getTextureCache().setLoader(&loader);
    const Princess p = princess();
    auto girl = makePrincess(p);
    CountingRenderer r;
    for (auto _ : state) {
        girl->update(static_cast<float>(kDt));
        girl->visit(r, engine::AffineTransform::identity(), 255);
    }
    state.counters["bones"] = static_cast<double>(girl->getSkeleton().getBones().size());
    // Four vertices make a quad: 12,000 vertices over 100 iterations are 30 quads a step.
    state.counters["quads"] = static_cast<double>(r.vertices) / 4.0 / static_cast<double>(state.iterations());
    state.SetLabel(p.label + " / " + girl->getCurrentAnimation());
    engine::Director::instance().reset();
}

// Whole headless frames (director step, draw, present, GPU finish) of one scene.
template <typename Fill>
void frames(benchmark::State& state, Fill fill) {
    engine::setLogToStderr(false);
    engine::HostOptions options;
    options.applicationName = "engine-bench";
    options.designSize = {320, 568};
    options.headless = true;
    options.realAudio = false;
    options.writableDir = (std::filesystem::temp_directory_path() / "glimmer-bench-data").string();
    // Created before the scene is filled, because filling loads textures through the director. The
    // scene, declared later, is released before the host.
    engine::Host host(options);
    if (!host.isOk()) return state.SkipWithError("no headless renderer");
    auto scene = engine::Scene::create();
    std::string label = fill(*scene);
    engine::Director::instance().runWithScene(scene);
    // 90 frames are 1.5 simulated seconds, longer than the mean particle life, and they keep
    // first-use work such as texture loading out of the timing.
    for (int i = 0; i < 90; ++i) host.frame(kDt);
    // Drains the warm-up's pending GL work, which the first timed frame would otherwise pay for.
    glFinish();
    for (auto _ : state) {
        host.frame(kDt);
        // Without this wait an iteration could end while its drawing is still queued, and the time
        // would cover little more than submission.
        glFinish();
    }
    state.SetLabel(label + " / " + host.getRendererName());
    engine::Director::instance().reset();
}

void BM_Particles1000_Frame(benchmark::State& state) {
    frames(state, [](engine::Scene& scene) {
        auto texture = engine::Director::instance().getTextureCache().addImage(particlePicture());
        auto ps = engine::ParticleSystem::createWithDef(thousandParticles(), texture);
        ps->setBlendFunc(engine::BlendFunc::additive());
        ps->setPosition(160, 200);
        scene.addChild(ps);
        return std::string("1000 particles, additive");
    });
}

void BM_Skeleton_Frame(benchmark::State& state) {
    frames(state, [](engine::Scene& scene) {
        const Princess p = princess();
        scene.addChild(makePrincess(p));
        return p.label;
    });
}

// The fixed cost of a frame with nothing in it, to be held against the particle and skeleton
// frames.
void BM_EmptyFrame(benchmark::State& state) {
    frames(state, [](engine::Scene&) { return std::string("empty scene"); });
}

BENCHMARK(BM_Particles1000_Cpu)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Skeleton_Cpu)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Particles1000_Frame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Skeleton_Frame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
