// Frame cost of N rotating sprites, one contender per process (the driver, scripts/bench.sh,
// alternates them): the engine's headless host on its GL ES 2 renderer or on SDL_Renderer, a plain
// loop of SDL calls (the limit: one SDL_RenderGeometry a frame), and SFML as one sf::Sprite draw per
// sprite or as one batched sf::VertexArray (peers; SFML's GLX context needs a display).
// Usage: bench_render --kind engine|sdl-renderer|limit|sfml-sprites|sfml-batched [--sprites N] [--frames F]
// Prints "wall MEDIAN_MS cpu MEDIAN_MS" per frame (update, clear, draw, present and a glFinish, so
// that llvmpipe's work on its own threads counts).
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/sprite.h"

#include <GL/gl.h>
#include <SDL.h>
#include <SDL_image.h>

#include <SFML/Graphics.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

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

std::string picturePath() {
    const auto p = (std::filesystem::temp_directory_path() / ("glimmer-bench-sprite-" + std::to_string(::getpid()) + ".png")).string();
    if (!spritePicture().saveToFile(p, true)) return {};
    return p;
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

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Runs `frame` (which ends with the GPU finished) and prints the medians of its wall and CPU time.
int measure(int warmup, int frames, const std::function<void()>& frame) {
    for (int i = 0; i < warmup; ++i) frame();
    std::vector<double> wall, cpu;
    for (int i = 0; i < frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadCpuMs();
        frame();
        cpu.push_back(threadCpuMs() - cpuStart);
        wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::printf("wall %.3f cpu %.3f\n", median(wall), median(cpu));
    return 0;
}

// The rotated corners of a sprite of half-size `half` points, in output pixels (y down).
void corners(const Placement& p, float out[4][2]) {
    const float sx = kWidth / kPointsW, sy = kHeight / kPointsH, half = kSprite / 4.0f; // 16 points
    const float cx[4] = {-half, half, half, -half}, cy[4] = {-half, -half, half, half};
    const float rad = -p.angle * float(M_PI) / 180, c = std::cos(rad), s = std::sin(rad);
    for (int k = 0; k < 4; ++k) {
        const float wx = p.x + c * cx[k] - s * cy[k], wy = p.y + s * cx[k] + c * cy[k];
        out[k][0] = wx * sx;
        out[k][1] = (kPointsH - wy) * sy;
    }
}

void turn(Placement& p) { p.angle = std::fmod(p.angle + float(kDt) * kDegreesPerSecond, 360.0f); }

int engineFrames(int n, int warmup, int frames, bool sdlRenderer) {
    engine::setLogToStderr(false);
    engine::HostOptions options;
    options.sdlRenderer = sdlRenderer;
    options.applicationName = "engine-bench";
    options.designSize = {kPointsW, kPointsH};
    options.headless = true;
    options.pixelWidth = kWidth;
    options.pixelHeight = kHeight;
    options.writableDir = (std::filesystem::temp_directory_path() / "glimmer-bench-data").string();
    engine::Host host(options);
    if (!host.isOk()) return 1;
    const std::string picture = picturePath();
    auto scene = engine::Scene::create();
    for (const Placement& p : placements(n)) {
        auto sprite = engine::Sprite::create(picture);
        sprite->setPosition(p.x, p.y);
        sprite->setScale(0.5f); // 64 px picture = 32 points = 64 output pixels
        sprite->setRotation(p.angle);
        sprite->runAction(engine::RepeatForever::create(engine::RotateBy::create(2.0, 2 * kDegreesPerSecond)));
        scene->addChild(sprite);
    }
    engine::Director::instance().runWithScene(scene);
    const int status = measure(warmup, frames, [&] {
        host.frame(kDt);
        glFinish();
    });
    engine::Director::instance().reset();
    std::filesystem::remove(picture);
    return status;
}

int limitFrames(int n, int warmup, int frames) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("limit", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) return 1;
    const std::string picture = picturePath();
    SDL_Surface* surface = IMG_Load(picture.c_str());
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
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
    const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const int status = measure(warmup, frames, [&] {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < n; ++i) {
            turn(sprites[i]);
            float c[4][2];
            corners(sprites[i], c);
            for (int k = 0; k < 4; ++k) vertices[4 * i + k] = SDL_Vertex{{c[k][0], c[k][1]}, {255, 255, 255, 255}, uv[k]};
        }
        SDL_RenderGeometry(renderer, texture, vertices.data(), int(vertices.size()), indices.data(), int(indices.size()));
        SDL_RenderPresent(renderer);
        glFinish();
    });
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    std::filesystem::remove(picture);
    return status;
}

int sfmlFrames(int n, int warmup, int frames, bool batched) {
    sf::RenderTexture target;
    sf::Texture texture;
    const std::string picture = picturePath();
    if (!target.create(kWidth, kHeight) || !texture.loadFromFile(picture)) return 1;
    texture.setSmooth(true);
    const float sx = kWidth / kPointsW, sy = kHeight / kPointsH;
    std::vector<Placement> placed = placements(n);
    std::vector<sf::Sprite> sprites;
    for (const Placement& p : placed) {
        sf::Sprite s(texture);
        s.setOrigin(kSprite / 2.0f, kSprite / 2.0f);
        s.setPosition(p.x * sx, (kPointsH - p.y) * sy);
        s.setRotation(p.angle);
        sprites.push_back(s);
    }
    sf::VertexArray quads(sf::Quads, std::size_t(4 * n));
    const sf::Vector2f uv[4] = {{0, kSprite}, {kSprite, kSprite}, {kSprite, 0}, {0, 0}};
    target.setActive(true);
    const int status = measure(warmup, frames, [&] {
        target.clear(sf::Color::Black);
        if (batched) {
            for (int i = 0; i < n; ++i) {
                turn(placed[i]);
                float c[4][2];
                corners(placed[i], c);
                for (int k = 0; k < 4; ++k) quads[std::size_t(4 * i + k)] = sf::Vertex({c[k][0], c[k][1]}, uv[k]);
            }
            target.draw(quads, sf::RenderStates(&texture));
        } else {
            for (sf::Sprite& s : sprites) {
                s.rotate(float(kDt) * kDegreesPerSecond);
                target.draw(s);
            }
        }
        target.display();
        glFinish();
    });
    std::filesystem::remove(picture);
    return status;
}

} // namespace

int main(int argc, char** argv) {
    std::string kind;
    int n = 1000, frames = 120, warmup = 10;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--kind") == 0)
            kind = argv[i + 1];
        else if (std::strcmp(argv[i], "--sprites") == 0)
            n = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--frames") == 0)
            frames = std::atoi(argv[i + 1]);
        else
            return 2;
    }
    if (n <= 0 || frames <= 0) return 2;
    if (kind == "engine") return engineFrames(n, warmup, frames, false);
    if (kind == "sdl-renderer") return engineFrames(n, warmup, frames, true);
    if (kind == "limit") return limitFrames(n, warmup, frames);
    if (kind == "sfml-sprites" || kind == "sfml-batched") {
        if (!std::getenv("DISPLAY")) {
            std::fprintf(stderr, "bench_render: SFML needs a display (xvfb-run -a)\n");
            return 1;
        }
        return sfmlFrames(n, warmup, frames, kind == "sfml-batched");
    }
    std::fprintf(stderr, "usage: bench_render --kind engine|sdl-renderer|limit|sfml-sprites|sfml-batched "
                         "[--sprites N] [--frames F]\n");
    return 2;
}
