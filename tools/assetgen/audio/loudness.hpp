#pragma once

#include <vector>

namespace assetgen::audio {

/// The sample rate loudness is measured at; the K-weighting filter is defined for it.
constexpr int kLoudnessRate = 48000;

/// Integrated loudness in LUFS (ITU-R BS.1770: K-weighted, 400 ms blocks every 100 ms, gated at
/// -70 LUFS and 10 LU under the ungated level) of interleaved samples at kLoudnessRate. Channels
/// count alike, so a mono sound reads as one channel. A sound shorter than a block is one block
/// of its own length. Silence reads -70.
double integratedLoudness(const std::vector<float>& samples, int channels);

} // namespace assetgen::audio
