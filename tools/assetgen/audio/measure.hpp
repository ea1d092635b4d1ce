#pragma once

#include <filesystem>
#include <vector>

namespace assetgen::audio {

/// Peak level in dBFS, DC offset (the mean, of the channel furthest off) and length of a sound.
struct Levels {
    double peak = 0;
    double dc = 0;
    double seconds = 0;
};

/// Reads a sound file's levels with `sox -n stats`.
Levels measure(const std::filesystem::path& file);

/// Decodes a sound file to interleaved floats with sox, at `rate` (0 keeps the file's rate);
/// `scratch` is a temporary file.
std::vector<float> readFloats(const std::filesystem::path& file, const std::filesystem::path& scratch, int rate = 0);

/// Decodes an MP3 to interleaved floats of `channels` channels at `rate`, as a gapless player
/// does: ffmpeg skips the encoder delay and padding lame records in its info frame. `seconds`
/// above 0 stops after that much sound.
std::vector<float> decodeMp3(const std::filesystem::path& file, int channels, int rate,
                             const std::filesystem::path& scratch, double seconds = 0);

/// Seconds of interleaved samples before any rises over -60 dBFS.
double leadingSilence(const std::vector<float>& samples, int channels, int rate);

} // namespace assetgen::audio
