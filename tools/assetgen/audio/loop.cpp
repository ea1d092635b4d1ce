/*
 * Treats the sound as a circle and compares its bend at the join with the bend nearby, keeping the
 * largest values over all channels.
 */
#include "loop.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace assetgen::audio {

LoopJoin measureLoopJoin(const std::vector<float>& samples, int channels, std::size_t window) {
    const auto stride = static_cast<std::size_t>(channels);
    const std::size_t frames = channels > 0 ? samples.size() / stride : 0;
    if (window < 3 || frames < 2 * window + 2) throw std::runtime_error("too short to check a loop");
    LoopJoin join;
    for (std::size_t c = 0; c < stride; ++c) {
        // Frame i of the loop played twice in a row.
        auto x = [&](std::ptrdiff_t i) {
            const auto n = static_cast<std::ptrdiff_t>(frames);
            // The double modulo wraps negative frames too: of 1000 frames, -1 becomes 999, the
            // last.
            return static_cast<double>(samples[static_cast<std::size_t>((i % n + n) % n) * stride + c]);
        };
        auto d2 = [&](std::ptrdiff_t i) { return std::fabs(x(i + 1) - 2 * x(i) + x(i - 1)); };
        // Only these two reach over the join: d2(-1) reads frames -2, -1, 0 and d2(0) reads -1, 0,
        // 1.
        join.across = std::max({join.across, d2(-1), d2(0)});
        const auto w = static_cast<std::ptrdiff_t>(window);
        for (std::ptrdiff_t i = 1; i < w; ++i) join.inside = std::max({join.inside, d2(i), d2(-1 - i)});
    }
    return join;
}

} // namespace assetgen::audio
