// Saving a 640 x 1136 capture as PNG: the title screen (flat colours and gradients) and the worst
// case, 1,000 overlapping soft sprites that leave no flat colour. Encoding alone and the whole save
// (encode, write beside, rename), RGB as screenshots are saved and RGBA as the camera's pictures;
// and, as the reference the files' size is held to, the same filtered rows packed the way captures
// were before (a fresh libdeflate level-1 compressor each time).
// Prints "png CAPTURE MODE MEDIAN_MS KIB" per case.
// Usage: bench_png [--assets DIR] [--repetitions N]
#include "GameSession.h"

#include <engine/director.h>
#include <engine/log.h>
#include <engine/png.h>
#include <engine/scene.h>
#include <engine/sprite.h>
#include <libdeflate.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kTemp =
    std::filesystem::temp_directory_path() / ("glimmer-bench-png-" + std::to_string(::getpid()));

GameOptions headless(const std::string& assets) {
    GameOptions options;
    options.host.headless = true;
    options.host.realAudio = false;
    options.host.drawFrames = false;
    options.host.pixelWidth = 640;
    options.host.pixelHeight = 1136;
    options.host.assetDir = assets;
    options.host.writableDir = (kTemp / "data").string();
    options.deviceLanguage = "en";
    return options;
}

engine::Image titleCapture(const std::string& assets) {
    GameSession session(headless(assets));
    if (!session.isOk()) return {};
    session.launch();
    for (int i = 0; i < 330; ++i) session.frame(1.0 / 60); // the title with its buttons in place
    engine::Image shot = session.host().screenshot();
    engine::Director::instance().reset();
    return shot;
}

// The soft round sprite of the renderer's benchmark, 1,000 times at random places and angles.
engine::Image spritesCapture(const std::string& assets) {
    GameSession session(headless(assets));
    if (!session.isOk()) return {};
    constexpr int kSize = 64;
    engine::Image picture{kSize, kSize, std::vector<std::uint8_t>(kSize * kSize * 4)};
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float r = std::hypot(x + 0.5f - kSize / 2.0f, y + 0.5f - kSize / 2.0f) / (kSize / 2.0f);
            std::uint8_t* p = &picture.rgba[(y * kSize + x) * 4];
            p[0] = std::uint8_t(255 * x / kSize), p[1] = std::uint8_t(255 * y / kSize), p[2] = 200;
            p[3] = r >= 1 ? 0 : std::uint8_t(255 * std::min(1.0f, (1 - r) * 4));
        }
    const std::string path = (kTemp / "sprite.png").string();
    if (!picture.saveToFile(path, true)) return {};
    auto scene = engine::Scene::create();
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> px(0, 320), py(0, 568), pa(0, 360);
    for (int i = 0; i < 1000; ++i) {
        auto sprite = engine::Sprite::create(path);
        sprite->setPosition(px(rng), py(rng));
        sprite->setScale(0.5f);
        sprite->setRotation(pa(rng));
        scene->addChild(sprite);
    }
    engine::Director::instance().runWithScene(scene);
    session.frame(1.0 / 60);
    engine::Image shot = session.host().screenshot();
    engine::Director::instance().reset();
    return shot;
}

// The filtered rows inside an encoded PNG (its one IDAT chunk, inflated, of `packed` bytes); empty
// when there are none.
std::vector<std::uint8_t> filteredRows(const std::vector<std::uint8_t>& png, const engine::Image& image, bool alpha,
                                       std::size_t& packed) {
    const auto be32 = [&png](std::size_t at) {
        return std::size_t(png[at]) << 24 | std::size_t(png[at + 1]) << 16 | std::size_t(png[at + 2]) << 8 |
               png[at + 3];
    };
    std::vector<std::uint8_t> rows((std::size_t(image.width) * (alpha ? 4 : 3) + 1) * std::size_t(image.height));
    for (std::size_t at = 8; at + 12 <= png.size(); at += be32(at) + 12) {
        if (std::memcmp(&png[at + 4], "IDAT", 4) != 0) continue;
        packed = be32(at);
        libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
        const bool ok = libdeflate_zlib_decompress(inflater, &png[at + 8], be32(at), rows.data(), rows.size(),
                                                   nullptr) == LIBDEFLATE_SUCCESS;
        libdeflate_free_decompressor(inflater);
        return ok ? rows : std::vector<std::uint8_t>{};
    }
    return {};
}

// Bytes of `rows` packed as captures were before: a libdeflate level-1 compressor made for the call.
std::size_t formerDeflate(const std::vector<std::uint8_t>& rows) {
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(1);
    std::vector<std::uint8_t> packed(libdeflate_zlib_compress_bound(compressor, rows.size()));
    const std::size_t size =
        libdeflate_zlib_compress(compressor, rows.data(), rows.size(), packed.data(), packed.size());
    libdeflate_free_compressor(compressor);
    return size;
}

double medianMs(int repetitions, const std::function<void()>& run) {
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    std::string assets;
    int repetitions = 21;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--assets") == 0)
            assets = argv[i + 1];
        else if (std::strcmp(argv[i], "--repetitions") == 0)
            repetitions = std::max(1, std::atoi(argv[i + 1]));
        else
            return 2;
    }
    engine::setLogToStderr(false);
    std::filesystem::create_directories(kTemp);
    const struct {
        const char* name;
        engine::Image image;
    } captures[] = {{"title", titleCapture(assets)}, {"1000-sprites", spritesCapture(assets)}};
    int status = 0;
    for (const auto& c : captures) {
        if (c.image.empty()) {
            std::fprintf(stderr, "bench_png: no %s capture\n", c.name);
            status = 1;
            continue;
        }
        for (const bool alpha : {false, true}) {
            std::vector<std::uint8_t> png;
            const double encode = medianMs(repetitions, [&] { png = engine::encodePng(c.image, alpha); });
            const std::size_t bytes = png.size();
            std::printf("png %s %s-encode %.3f %zu\n", c.name, alpha ? "rgba" : "rgb", encode, bytes / 1024);
            std::size_t packed = 0;
            const std::vector<std::uint8_t> rows = filteredRows(png, c.image, alpha, packed);
            if (rows.empty()) {
                std::fprintf(stderr, "bench_png: the %s capture's PNG does not inflate\n", c.name);
                status = 1;
                continue;
            }
            std::size_t former = 0;
            const double before = medianMs(repetitions, [&] { former = formerDeflate(rows); });
            // In the same chunks: the file the former deflate would have written.
            std::printf("png %s %s-libdeflate1-deflate %.3f %zu\n", c.name, alpha ? "rgba" : "rgb", before,
                        (bytes - packed + former) / 1024);
            const std::string file = (kTemp / "capture.png").string();
            const double save = medianMs(repetitions, [&] { status |= c.image.saveToFile(file, alpha) ? 0 : 1; });
            std::printf("png %s %s-save %.3f %zu\n", c.name, alpha ? "rgba" : "rgb", save, bytes / 1024);
        }
    }
    std::filesystem::remove_all(kTemp);
    return status;
}
