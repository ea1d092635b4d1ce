/*
 * Filters each channel, sums the squared output per step and averages overlapping blocks of four
 * steps twice: over blocks above a fixed gate, then over those above a gate derived from that
 * first mean. Means are taken of energy; decibels serve for comparing and for the result.
 */
#include "loudness.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace assetgen::audio {

namespace {

constexpr double kGate = -70.0;

struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    // Remembers the last two inputs and outputs, so an instance must see one channel's samples in
    // order; each channel gets fresh filters.
    double operator()(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The floor keeps log10 away from zero; pure silence gives about -300.7.
double blockLoudness(double meanSquare) { return -0.691 + 10.0 * std::log10(std::max(meanSquare, 1e-30)); }

} // namespace

double integratedLoudness(const std::vector<float>& samples, int channels) {
    const auto stride = static_cast<std::size_t>(std::max(channels, 1));
    const std::size_t frames = samples.size() / stride;
    if (frames == 0) return kGate;

    // Per 100 ms step, the K-weighted energy summed over the channels; a short sound is one step.
    constexpr std::size_t kStep = kLoudnessRate / 10;
    const bool isShort = frames < 4 * kStep;
    const std::size_t steps = isShort ? 1 : frames / kStep;
    std::vector<double> energy(steps, 0.0);
    for (std::size_t c = 0; c < stride; ++c) {
        // The head's shelf over 1.5 kHz, then the high-pass under 100 Hz, both at 48 kHz.
        Biquad shelf{1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585};
        Biquad highPass{1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621};
        for (std::size_t i = 0; i < frames; ++i) {
            const double y = highPass(shelf(samples[i * stride + c]));
            const std::size_t step = isShort ? 0 : i / kStep;
            // Frames after the last full step are dropped: of 50000, those from 48000 on fall in
            // step 10 of 0 to 9.
            if (step < steps) energy[step] += y * y;
        }
    }

    std::vector<double> blocks;
    if (isShort) {
        blocks.push_back(energy[0] / static_cast<double>(frames));
    } else {
        // Blocks overlap by three steps, so 10 steps make 7 blocks.
        for (std::size_t s = 0; s + 4 <= steps; ++s) {
            blocks.push_back((energy[s] + energy[s + 1] + energy[s + 2] + energy[s + 3]) / (4.0 * kStep));
        }
    }
    auto gatedMean = [&](double threshold) {
        double sum = 0;
        std::size_t n = 0;
        for (double z : blocks) {
            if (blockLoudness(z) > threshold) {
                sum += z;
                ++n;
            }
        }
        return n == 0 ? 0.0 : sum / static_cast<double>(n);
    };
    const double ungated = gatedMean(kGate);
    if (ungated == 0.0) return kGate;
    const double relative = blockLoudness(ungated) - 10.0;
    // An ungated level of -20 sets the gate at -30. The loudest block is never below the mean, so
    // at least one passes.
    return blockLoudness(gatedMean(std::max(relative, kGate)));
}

} // namespace assetgen::audio
