// Frame cost of N rotating sprites, one contender per process (the driver, scripts/bench.sh,
// alternates them): the engine's headless host on its GL ES 2 renderer or on SDL_Renderer, a plain
// loop of SDL calls (the limit: one SDL_RenderGeometry a frame), and SFML as one sf::Sprite draw per
// sprite or as one batched sf::VertexArray (peers; SFML's GLX context needs a display).
// The limit also runs with each sprite drawn as the octagon that holds its round picture: what
// trimmed meshes would save of llvmpipe's fill.
// Usage: bench_render --kind engine|sdl-renderer|limit|limit-octagons|sfml-sprites|sfml-batched [--sprites N]
//                     [--frames F]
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
    const auto p =
        (std::filesystem::temp_directory_path() / ("glimmer-bench-sprite-" + std::to_string(::getpid()) + ".png"))
            .string();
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

// An outline of the sprite's picture: its corners in the picture's texture coordinates (0 to 1,
// counter-clockwise from the bottom left), drawn as a fan from the first.
struct Outline {
    std::vector<SDL_FPoint> uv;
};

Outline square() { return {{{0, 1}, {1, 1}, {1, 0}, {0, 0}}}; }

// The octagon around the picture's disc: the square with its corners cut along the disc's tangents.
Outline octagon() {
    const float r = 0.5f / std::cos(float(M_PI) / 8);
    Outline o;
    for (int k = 0; k < 8; ++k) {
        const float a = float(M_PI) / 8 * float(2 * k + 1);
        o.uv.push_back(
            {std::clamp(0.5f + r * std::cos(a), 0.0f, 1.0f), std::clamp(0.5f - r * std::sin(a), 0.0f, 1.0f)});
    }
    return o;
}

// The outline's corners on the rotated sprite (half-size 16 points), in output pixels (y down).
void corners(const Placement& p, const Outline& outline, std::vector<SDL_FPoint>& out) {
    const float sx = kWidth / kPointsW, sy = kHeight / kPointsH, size = kSprite / 2.0f; // 32 points
    const float rad = -p.angle * float(M_PI) / 180, c = std::cos(rad), s = std::sin(rad);
    out.clear();
    for (const SDL_FPoint& uv : outline.uv) {
        const float lx = (uv.x - 0.5f) * size, ly = (0.5f - uv.y) * size;
        const float wx = p.x + c * lx - s * ly, wy = p.y + s * lx + c * ly;
        out.push_back({wx * sx, (kPointsH - wy) * sy});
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

int limitFrames(int n, int warmup, int frames, const Outline& outline) {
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
    const int m = int(outline.uv.size());
    std::vector<SDL_Vertex> vertices(std::size_t(m * n));
    std::vector<int> indices;
    for (int i = 0; i < n; ++i)
        for (int k = 1; k + 1 < m; ++k) indices.insert(indices.end(), {m * i, m * i + k, m * i + k + 1});
    std::vector<SDL_FPoint> at;
    const int status = measure(warmup, frames, [&] {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < n; ++i) {
            turn(sprites[i]);
            corners(sprites[i], outline, at);
            for (int k = 0; k < m; ++k)
                vertices[std::size_t(m * i + k)] =
                    SDL_Vertex{at[std::size_t(k)], {255, 255, 255, 255}, outline.uv[std::size_t(k)]};
        }
        if (SDL_RenderGeometry(renderer, texture, vertices.data(), int(vertices.size()), indices.data(),
                               int(indices.size())) != 0) {
            std::fprintf(stderr, "bench_render: %s\n", SDL_GetError());
            std::exit(1);
        }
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
    const Outline outline = square();
    std::vector<SDL_FPoint> at;
    target.setActive(true);
    const int status = measure(warmup, frames, [&] {
        target.clear(sf::Color::Black);
        if (batched) {
            for (int i = 0; i < n; ++i) {
                turn(placed[i]);
                corners(placed[i], outline, at);
                for (std::size_t k = 0; k < 4; ++k)
                    quads[std::size_t(4 * i) + k] =
                        sf::Vertex({at[k].x, at[k].y}, {outline.uv[k].x * kSprite, outline.uv[k].y * kSprite});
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
    if (kind == "limit") return limitFrames(n, warmup, frames, square());
    if (kind == "limit-octagons") return limitFrames(n, warmup, frames, octagon());
    if (kind == "sfml-sprites" || kind == "sfml-batched") {
        if (!std::getenv("DISPLAY")) {
            std::fprintf(stderr, "bench_render: SFML needs a display (xvfb-run -a)\n");
            return 1;
        }
        return sfmlFrames(n, warmup, frames, kind == "sfml-batched");
    }
    std::fprintf(stderr,
                 "usage: bench_render --kind engine|sdl-renderer|limit|limit-octagons|sfml-sprites|sfml-batched "
                 "[--sprites N] [--frames F]\n");
    return 2;
}
