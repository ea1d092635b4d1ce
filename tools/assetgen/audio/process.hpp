#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace assetgen::audio {

struct RunResult {
    int status = -1;    // exit status, or -1 if the program could not start or was killed
    std::string output; // stdout and stderr together
};

/// Run a program found on PATH with these arguments, without a shell, stdin from /dev/null.
RunResult run(const std::vector<std::string>& argv);

/// Like run(), but throws with the command and its output when it does not exit with 0.
std::string runChecked(const std::vector<std::string>& argv);

/// Call task(i) for i in [0, count) on up to `jobs` threads. The first exception is rethrown
/// after all threads have stopped; remaining tasks are skipped once one has failed.
void parallelFor(std::size_t count, unsigned jobs, const std::function<void(std::size_t)>& task);

} // namespace assetgen::audio
