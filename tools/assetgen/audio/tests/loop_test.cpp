#include "loop.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace assetgen::audio {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Stereo: the left channel is the signal under test, the right one silent.
std::vector<float> stereo(std::size_t frames, double (*signal)(std::size_t, std::size_t)) {
    std::vector<float> samples(frames * 2, 0.0f);
    for (std::size_t i = 0; i < frames; ++i) samples[2 * i] = static_cast<float>(signal(i, frames));
    return samples;
}

TEST(LoopJoin, TellsSeamlessLoopsFromClicks) {
    struct Case {
        const char* name;
        double (*signal)(std::size_t, std::size_t);
        bool smooth;
    };
    const Case cases[] = {
        // Whole cycles of a 441 Hz tone: the end runs straight into the start.
        {"whole cycles", [](std::size_t i, std::size_t) { return 0.5 * std::sin(2 * kPi * 441 * i / 44100.0); }, true},
        {"silence", [](std::size_t, std::size_t) { return 0.0; }, true},
        // A 450 Hz tone: 44.9 cycles, cut before the last one ends.
        {"cut mid-cycle", [](std::size_t i, std::size_t) { return 0.5 * std::sin(2 * kPi * 450 * i / 44100.0); },
         false},
        // A tone that rings to the end and a loop that starts from silence: the missing tail.
        {"tail dropped",
         [](std::size_t i, std::size_t n) {
             const double sinceHalf = static_cast<double>(i) - static_cast<double>(n) / 2;
             if (sinceHalf < 0) return 0.0;
             return 0.3 * std::sin(2 * kPi * 2637 * i / 44100.0) * std::exp(-3.0 * sinceHalf / static_cast<double>(n));
         },
         false},
    };
    for (const Case& c : cases) {
        // 4400 frames hold exactly 44 cycles of 441 Hz.
        const LoopJoin join = measureLoopJoin(stereo(4400, c.signal), 2, 441);
        EXPECT_EQ(join.smooth(), c.smooth) << c.name << ": across " << join.across << " inside " << join.inside;
    }
}

TEST(LoopJoin, RefusesSoundsShorterThanTwoWindows) {
    EXPECT_THROW(measureLoopJoin(std::vector<float>(std::size_t{1600}, 0.0f), 2, 441), std::runtime_error);
}

} // namespace
} // namespace assetgen::audio
