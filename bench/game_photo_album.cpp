// What a camera picture kept in the desktop's photo album costs the frame that takes it: the
// hand-over to the album's worker, against writing the same picture on the frame itself. The
// picture is a 640 x 1136 capture (320 x 568 points at 2x) of soft noise, which compresses like
// a busy scene.
#include "platform/FolderPhotoAlbum.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <random>

namespace {

engine::Image capture() {
    engine::Image image{640, 1136, {}};
    image.rgba.resize(std::size_t(image.width) * image.height * 4);
    std::mt19937 noise(7);
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        const auto pixel = static_cast<std::uint8_t>(i / 4 % 640 / 3 + noise() % 24);
        image.rgba[i] = pixel;
        image.rgba[i + 1] = static_cast<std::uint8_t>(255 - pixel);
        image.rgba[i + 2] = 200;
        image.rgba[i + 3] = 255;
    }
    return image;
}

std::filesystem::path scratchFolder(const char* name) {
    auto folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(folder);
    return folder;
}

// The frame's share of keeping a picture: the album takes it and returns.
void BM_AlbumKeep(benchmark::State& state) {
    const auto folder = scratchFolder("glimmer-bench-album");
    const engine::Image picture = capture();
    FolderPhotoAlbum album(folder.string());
    for (auto _ : state) {
        state.PauseTiming();
        engine::Image taken = picture; // the game hands over the capture it already holds
        state.ResumeTiming();
        album.keep(std::move(taken));
        state.PauseTiming();
        album.finishWriting(); // the worker's time, not the frame's
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
}

// The same picture written on the frame, as a save without the worker would.
void BM_WriteOnTheFrame(benchmark::State& state) {
    const auto folder = scratchFolder("glimmer-bench-write");
    std::filesystem::create_directories(folder);
    const engine::Image picture = capture();
    const std::string path = (folder / "photo.png").string();
    for (auto _ : state) benchmark::DoNotOptimize(picture.saveToFile(path, true));
    std::filesystem::remove_all(folder);
}

} // namespace

// A fixed count: each round also waits, untimed, for the worker to write the picture.
BENCHMARK(BM_AlbumKeep)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(40);
BENCHMARK(BM_WriteOnTheFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
