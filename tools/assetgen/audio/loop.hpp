#pragma once

#include <cstddef>
#include <vector>

namespace assetgen::audio {

/// How well the end of a looped sound runs into its start. A click is a step the smooth signal
/// around it does not have, so it shows in the second difference (x[n+1] - 2 x[n] + x[n-1]),
/// which stays small for band-limited sound and jumps at a discontinuity.
struct LoopJoin {
    double across = 0; // largest second difference at the two samples either side of the join
    double inside = 0; // largest second difference within `window` frames before and after it
    bool smooth() const { return across <= inside * 1.5 + 1e-4; }
};

/// Interleaved samples of `channels` channels; the join is between the last frame and the first.
LoopJoin measureLoopJoin(const std::vector<float>& samples, int channels, std::size_t window);

} // namespace assetgen::audio
