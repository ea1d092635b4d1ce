/*
 * Gets levels and samples of sound files by running sox or ffmpeg as child processes. Levels are
 * picked out of the text sox prints, while the two decoders have the tool write headerless 32-bit
 * floats to a scratch path, which is then loaded and deleted. A tool that exits non-zero, or a
 * label absent from the statistics, ends in an exception.
 */
#include "measure.hpp"

#include "files.hpp"
#include "process.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace assetgen::audio {

Levels measure(const fs::path& file) {
    const std::string stats = runChecked({"sox", file.string(), "-n", "stats"});
    // Takes the number after the label's first occurrence. strtod skips the padding and stops at
    // the next blank, so where sox prints a column per channel, the overall figure in front is
    // used.
    auto value = [&](const std::string& label) {
        const auto at = stats.find(label);
        if (at == std::string::npos) throw std::runtime_error("no \"" + label + "\" in stats of " + file.string());
        return std::strtod(stats.c_str() + at + label.size(), nullptr);
    };
    return {value("Pk lev dB"), value("DC offset"), value("Length s")};
}

namespace {

std::vector<float> floatsOf(const fs::path& raw) {
    const std::string bytes = readFile(raw);
    fs::remove(raw);
    // Integer division drops a partial sample at the end: 10 bytes give 2 floats.
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

} // namespace

std::vector<float> readFloats(const fs::path& file, const fs::path& scratch, int rate) {
    std::vector<std::string> args = {"sox", "-R", file.string(), "-t", "raw", "-e", "floating-point", "-b", "32"};
    if (rate > 0) args.insert(args.end(), {"-r", std::to_string(rate)});
    args.push_back(scratch.string());
    runChecked(args);
    return floatsOf(scratch);
}

std::vector<float> decodeMp3(const fs::path& file, int channels, int rate, const fs::path& scratch, double seconds) {
    std::vector<std::string> args = {"ffmpeg", "-v", "error", "-y", "-i", file.string()};
    if (seconds > 0) args.insert(args.end(), {"-t", std::to_string(seconds)});
    args.insert(args.end(),
                {"-f", "f32le", "-ac", std::to_string(channels), "-ar", std::to_string(rate), scratch.string()});
    runChecked(args);
    return floatsOf(scratch);
}

double leadingSilence(const std::vector<float>& samples, int channels, int rate) {
    const auto first = std::find_if(samples.begin(), samples.end(), [](float x) { return std::fabs(x) > 0.001f; });
    // Dividing by the channels first turns a value index into a whole frame: index 4411 in stereo
    // is frame 2205, or 0.05 s at 44100 Hz. If nothing is loud enough, the full length is
    // returned.
    return static_cast<double>((first - samples.begin()) / std::max(channels, 1)) / rate;
}

} // namespace assetgen::audio
