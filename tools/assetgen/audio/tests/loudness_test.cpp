#include "loudness.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace assetgen::audio {
namespace {

// `seconds` of a 997 Hz tone of this peak amplitude, in `channels` identical channels.
std::vector<float> tone(double seconds, double amplitude, int channels = 1) {
    std::vector<float> samples;
    const auto frames = static_cast<std::size_t>(seconds * kLoudnessRate);
    for (std::size_t i = 0; i < frames; ++i) {
        const double x = amplitude * std::sin(2 * std::numbers::pi * 997.0 * static_cast<double>(i) / kLoudnessRate);
        for (int c = 0; c < channels; ++c) samples.push_back(static_cast<float>(x));
    }
    return samples;
}

std::vector<float> then(std::vector<float> a, const std::vector<float>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(Loudness, ReadsAsTheStandardSays) {
    const struct {
        const char* name;
        std::vector<float> samples;
        int channels;
        double lufs;
    } cases[] = {
        // The reference: a full-scale 997 Hz tone in one channel reads -3.01.
        {"full-scale tone", tone(2, 1.0), 1, -3.01},
        {"20 dB down", tone(2, 0.1), 1, -23.01},
        {"the same tone in two channels", tone(2, 0.1, 2), 2, -20.0},
        // Silence after the sound is gated away; the three blocks over the end (3/4, 1/2 and 1/4
        // tone) still count: 7 + 1.5 blocks' worth of energy over 10 blocks.
        {"tone then silence", then(tone(1, 0.1), tone(5, 0)), 1, -23.01 + 10 * std::log10(8.5 / 10)},
        // A part 40 dB down passes the absolute gate but not the relative one: 17 + 1.5 over 20.
        {"tone then a whisper", then(tone(2, 0.1), tone(2, 0.001)), 1, -23.01 + 10 * std::log10(18.5 / 20)},
        // A click shorter than one block is one block of its own length.
        {"0.2 s tone", tone(0.2, 0.1), 1, -23.01},
        {"silence", tone(1, 0), 1, -70.0},
        {"nothing", {}, 1, -70.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(integratedLoudness(c.samples, c.channels), c.lufs, 0.05);
    }
}

} // namespace
} // namespace assetgen::audio
