// Frame cost of N rotating sprites: through the engine (headless host) on its GL ES 2 renderer and on
// SDL_Renderer, through a plain loop of SDL calls (the limit: one SDL_RenderGeometry a frame), and
// through SFML (a peer, one draw per sprite);
// then the time to save a 640 x 1136 capture as PNG. Prints the ratios at the end.
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/render_texture.h"
#include "engine/scene.h"
#include "engine/sprite.h"

#include <GL/gl.h>
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <SFML/Graphics.hpp>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <stdexcept>

namespace {

constexpr int kWidth = 640, kHeight = 1136; // pixels: 320 x 568 points at 2x
constexpr float kPointsW = 320, kPointsH = 568;
constexpr int kSprite = 64; // picture size in pixels
constexpr double kDt = 1.0 / 60;
constexpr float kDegreesPerSecond = 180;

// A round, soft-edged picture with partial alpha, like the game's sparkles and buttons.
engine::Image spritePicture() {
    engine::Image img{kSprite, kSprite, std::vector<std::uint8_t>(kSprite * kSprite * 4)};
    for (int y = 0; y < kSprite; ++y)
        for (int x = 0; x < kSprite; ++x) {
            const float dx = x + 0.5f - kSprite / 2.0f, dy = y + 0.5f - kSprite / 2.0f;
            const float r = std::sqrt(dx * dx + dy * dy) / (kSprite / 2.0f);
            std::uint8_t* p = &img.rgba[(y * kSprite + x) * 4];
            p[0] = std::uint8_t(255 * x / kSprite);
            p[1] = std::uint8_t(255 * y / kSprite);
            p[2] = 200;
            p[3] = r >= 1 ? 0 : std::uint8_t(255 * std::min(1.0f, (1 - r) * 4));
        }
    return img;
}

const std::string& picturePath() {
    static const std::string path = [] {
        auto p = (std::filesystem::temp_directory_path() / "glimmer-bench-sprite.png").string();
        if (!spritePicture().saveToFile(p, true)) throw std::runtime_error("cannot write " + p);
        return p;
    }();
    return path;
}

struct Placement {
    float x, y, angle;
};

std::vector<Placement> placements(int n) {
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> px(0, kPointsW), py(0, kPointsH), pa(0, 360);
    std::vector<Placement> out(n);
    for (auto& p : out) p = {px(rng), py(rng), pa(rng)};
    return out;
}

// Every variant waits for the GPU at the end of a frame, so the time is the whole frame's.
void finishGpu() { glFinish(); }

// ---------------------------------------------------------------------------------------------

// The engine's host on the renderer asked for: GL ES 2 (the default) or SDL_Renderer.
void engineFrames(benchmark::State& state, bool sdlRenderer) {
    const int n = int(state.range(0));
    engine::setLogToStderr(false);
    engine::HostOptions options;
    options.sdlRenderer = sdlRenderer;
    options.applicationName = "engine-bench";
    options.designSize = {320, 568};
    options.headless = true;
    options.pixelWidth = kWidth;
    options.pixelHeight = kHeight;
    options.writableDir = std::filesystem::temp_directory_path().string() + "/glimmer-bench-data";
    engine::Host host(options);
    if (!host.isOk()) return state.SkipWithError("no headless renderer");
    auto scene = engine::Scene::create();
    for (const Placement& p : placements(n)) {
        auto sprite = engine::Sprite::create(picturePath());
        sprite->setPosition(p.x, p.y);
        sprite->setScale(0.5f); // 64 px picture = 32 points = 64 output pixels
        sprite->setRotation(p.angle);
        sprite->runAction(engine::RepeatForever::create(engine::RotateBy::create(2.0, 2 * kDegreesPerSecond)));
        scene->addChild(sprite);
    }
    engine::Director::instance().runWithScene(scene);
    host.frame(kDt);
    finishGpu();
    for (auto _ : state) {
        host.frame(kDt);
        finishGpu();
    }
    state.SetLabel(host.getRendererName());
    engine::Director::instance().reset();
}

void BM_Engine(benchmark::State& state) { engineFrames(state, false); }
void BM_EngineSdlRenderer(benchmark::State& state) { engineFrames(state, true); }

// ---------------------------------------------------------------------------------------------

struct SdlTarget {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SdlTarget() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        window = SDL_CreateWindow("limit", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    }
    ~SdlTarget() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

void BM_SdlLimit(benchmark::State& state) {
    const int n = int(state.range(0));
    SdlTarget t;
    if (!t.renderer) return state.SkipWithError("no headless renderer");
    SDL_Surface* surface = IMG_Load(picturePath().c_str());
    SDL_Texture* texture = SDL_CreateTextureFromSurface(t.renderer, surface);
    SDL_FreeSurface(surface);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    std::vector<Placement> sprites = placements(n);
    std::vector<SDL_Vertex> vertices(4 * n);
    std::vector<int> indices(6 * n);
    for (int i = 0; i < n; ++i) {
        const int b = 4 * i, q[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
        std::copy(q, q + 6, &indices[6 * i]);
    }
    const float sx = kWidth / kPointsW, sy = kHeight / kPointsH, half = kSprite / 4.0f; // 16 points
    const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const float cx[4] = {-half, half, half, -half}, cy[4] = {-half, -half, half, half};
    for (auto _ : state) {
        SDL_SetRenderDrawColor(t.renderer, 0, 0, 0, 255);
        SDL_RenderClear(t.renderer);
        for (int i = 0; i < n; ++i) {
            Placement& p = sprites[i];
            p.angle = std::fmod(p.angle + float(kDt) * kDegreesPerSecond, 360.0f);
            const float rad = -p.angle * float(M_PI) / 180, c = std::cos(rad), s = std::sin(rad);
            for (int k = 0; k < 4; ++k) {
                const float wx = p.x + c * cx[k] - s * cy[k], wy = p.y + s * cx[k] + c * cy[k];
                vertices[4 * i + k] = SDL_Vertex{{wx * sx, (kPointsH - wy) * sy}, {255, 255, 255, 255}, uv[k]};
            }
        }
        SDL_RenderGeometry(t.renderer, texture, vertices.data(), int(vertices.size()), indices.data(),
                           int(indices.size()));
        SDL_RenderPresent(t.renderer);
        finishGpu();
    }
    SDL_DestroyTexture(texture);
}

// ---------------------------------------------------------------------------------------------

void BM_Sfml(benchmark::State& state) {
    const int n = int(state.range(0));
    if (!std::getenv("DISPLAY")) return state.SkipWithError("SFML needs a display: run under xvfb-run -a");
    // Made once: SFML opens display connections per context and does not give them all back.
    static sf::RenderTexture target;
    static sf::Texture texture;
    static const bool ready = target.create(kWidth, kHeight) && texture.loadFromFile(picturePath());
    if (!ready) return state.SkipWithError("SFML could not make a render texture or load the picture");
    texture.setSmooth(true);
    const float sx = kWidth / kPointsW, sy = kHeight / kPointsH;
    std::vector<sf::Sprite> sprites;
    for (const Placement& p : placements(n)) {
        sf::Sprite s(texture);
        s.setOrigin(kSprite / 2.0f, kSprite / 2.0f);
        s.setPosition(p.x * sx, (kPointsH - p.y) * sy);
        s.setRotation(p.angle);
        sprites.push_back(s);
    }
    target.setActive(true);
    for (auto _ : state) {
        target.clear(sf::Color::Black);
        for (sf::Sprite& s : sprites) {
            s.rotate(float(kDt) * kDegreesPerSecond);
            target.draw(s);
        }
        target.display();
        finishGpu();
    }
}

// ---------------------------------------------------------------------------------------------

// A capture of an n-sprite frame, as the game's share button would take it: 1,000 overlapping
// gradients leave no flat colour at all (the worst case); 300 leave the black background between them.
engine::Image makeCapture(int n) {
    {
        engine::setLogToStderr(false);
        engine::HostOptions options;
        options.applicationName = "engine-bench";
        options.designSize = {320, 568};
        options.headless = true;
        options.pixelWidth = kWidth;
        options.pixelHeight = kHeight;
        options.writableDir = std::filesystem::temp_directory_path().string() + "/glimmer-bench-data";
        engine::Host host(options);
        auto scene = engine::Scene::create();
        for (const Placement& p : placements(n)) {
            auto sprite = engine::Sprite::create(picturePath());
            sprite->setPosition(p.x, p.y);
            sprite->setScale(0.5f);
            sprite->setRotation(p.angle);
            scene->addChild(sprite);
        }
        engine::Director::instance().runWithScene(scene);
        host.frame(kDt);
        engine::Image shot = host.screenshot();
        engine::Director::instance().reset();
        return shot;
    }
}

const engine::Image& capture(int n) {
    static std::map<int, engine::Image> made;
    auto it = made.find(n);
    if (it == made.end()) it = made.emplace(n, makeCapture(n)).first;
    return it->second;
}

std::string pngPath() { return (std::filesystem::temp_directory_path() / "glimmer-bench-capture.png").string(); }

void BM_PngZlibDefault(benchmark::State& state) {
    const engine::Image& img = capture(int(state.range(0)));
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(img.rgba.data()), img.width,
                                                           img.height, 32, img.width * 4, SDL_PIXELFORMAT_ABGR8888);
    for (auto _ : state) IMG_SavePNG(view, pngPath().c_str());
    SDL_FreeSurface(view);
    state.SetLabel("SDL_image / libpng, zlib level " + std::to_string(Z_DEFAULT_COMPRESSION) + " (default)");
}

void BM_PngDeflateLevel1(benchmark::State& state) {
    const engine::Image& img = capture(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(img.saveToFile(pngPath(), true));
    state.SetLabel("engine: Sub filter, libdeflate level 1, size " +
                   std::to_string(std::filesystem::file_size(pngPath()) / 1024) + " KiB");
}

// Side by side per size, so that a change in the machine's load hits the three alike.
void registerFrames() {
    // Fixed frame counts: repetitions taken in random order must all have the same count.
    for (int n : {300, 1000, 5000}) {
        const int frames = n >= 5000 ? 30 : 90;
        using Fn = void (*)(benchmark::State&);
        const std::pair<const char*, Fn> kinds[] = {{"BM_Engine", BM_Engine},
                                                    {"BM_EngineSdlRenderer", BM_EngineSdlRenderer},
                                                    {"BM_SdlLimit", BM_SdlLimit},
                                                    {"BM_Sfml", BM_Sfml}};
        for (const auto& [name, fn] : kinds)
            benchmark::RegisterBenchmark(name, fn)
                ->Arg(n)
                ->Iterations(frames)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
    }
}

BENCHMARK(BM_PngZlibDefault)->Arg(300)->Arg(1000)->Iterations(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PngDeflateLevel1)->Arg(300)->Arg(1000)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps each run's time so the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    /// In the SFML process: hand the figures to the parent instead of printing ratios.
    explicit RatioReporter(std::FILE* toParent = nullptr) : m_toParent(toParent) {}
    /// Figures measured in the other process.
    void add(const std::string& name, double real, double cpuTime) {
        times[name] = real;
        cpu[name] = cpuTime;
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // A single run, or the median of repetitions when they are asked for.
            const bool single = r.run_type == Run::RT_Iteration && r.repetitions <= 1;
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (!r.error_occurred && (single || median)) {
                times[key(r)] = r.GetAdjustedRealTime();
                cpu[key(r)] = r.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (m_toParent) {
            for (const auto& [name, real] : times)
                std::fprintf(m_toParent, "%s %.6f %.6f\n", name.c_str(), real, cpu[name]);
            std::fflush(m_toParent);
            return;
        }
        // Wall time is the whole frame including the GPU (llvmpipe: other CPU cores); CPU time is
        // the main thread's share, where the engine's own work shows.
        for (const auto* table : {&times, &cpu}) {
            std::printf("\n%s\n%-8s %10s %12s %10s %10s %12s %12s %12s\n",
                        table == &times ? "frame, wall time (update + draw + GPU finish):"
                                        : "frame, main thread CPU time:",
                        "sprites", "gles2 ms", "SDL_Rend. ms", "limit ms", "SFML ms", "gles2/SDL_R", "gles2/limit",
                        "gles2/SFML");
            for (int n : {300, 1000, 5000}) {
                const std::string arg = "/" + std::to_string(n) + "/real_time";
                const double e = get(*table, "BM_Engine" + arg), r = get(*table, "BM_EngineSdlRenderer" + arg),
                             l = get(*table, "BM_SdlLimit" + arg), s = get(*table, "BM_Sfml" + arg);
                std::printf("%-8d %10.2f %12.2f %10.2f %10.2f %12s %12s %12s\n", n, e, r, l, s, ratio(e, r).c_str(),
                            ratio(e, l).c_str(), ratio(e, s).c_str());
            }
        }
        for (int n : {300, 1000}) {
            const std::string arg = "/" + std::to_string(n) + "/real_time";
            const double z = get(times, "BM_PngZlibDefault" + arg), d = get(times, "BM_PngDeflateLevel1" + arg);
            std::printf("\nPNG of a %dx%d capture of %d sprites: zlib default %.1f ms, libdeflate level 1 %.1f ms "
                        "(%s faster)",
                        kWidth, kHeight, n, z, d, ratio(z, d).c_str());
        }
        std::printf("\n");
    }

private:
    // "BM_Engine/1000/iterations:90/real_time" → "BM_Engine/1000/real_time".
    static std::string key(const Run& r) {
        std::string name = r.run_name.str();
        auto at = name.find("/iterations:");
        if (at != std::string::npos) name.erase(at, name.find('/', at + 1) - at);
        return name;
    }
    static double get(const std::map<std::string, double>& table, const std::string& name) {
        auto it = table.find(name);
        return it == table.end() ? -1 : it->second;
    }
    static std::string ratio(double a, double b) {
        if (a <= 0 || b <= 0) return "n/a";
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2fx", a / b);
        return buf;
    }
    std::map<std::string, double> times;
    std::map<std::string, double> cpu;
    std::FILE* m_toParent;
};

} // namespace

// SFML's GLX context and SDL's EGL one do not share a process well (SDL then falls back to its
// software renderer), so SFML is measured first in a child process of its own.
int main(int argc, char** argv) {
    registerFrames();
    std::vector<char*> args(argv, argv + argc);
    std::string sfmlOnly = "--benchmark_filter=BM_Sfml", sdlOnly = "--benchmark_filter=-BM_Sfml";
    int fds[2];
    if (pipe(fds) != 0) return 1;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        args.push_back(sfmlOnly.data());
        int n = int(args.size());
        benchmark::Initialize(&n, args.data());
        std::FILE* out = fdopen(fds[1], "w");
        RatioReporter reporter(out);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        std::fclose(out);
        _exit(0);
    }
    close(fds[1]);
    RatioReporter reporter;
    {
        std::FILE* in = fdopen(fds[0], "r");
        char name[256];
        double real = 0, cpuTime = 0;
        while (std::fscanf(in, "%255s %lf %lf", name, &real, &cpuTime) == 3) reporter.add(name, real, cpuTime);
        std::fclose(in);
        int status = 0;
        waitpid(child, &status, 0);
    }
    args.push_back(sdlOnly.data());
    int n = int(args.size());
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
