#pragma once

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

/// Seconds since launch: the script's time while a script runs (its fixed step, whatever the
/// wall clock does), wall time otherwise.
class LaunchClock {
public:
    double now() const;
    /// From now on the time is the script's, `seconds` until the next call.
    void setScriptTime(double seconds) { m_scriptTime = seconds; }

private:
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    std::optional<double> m_scriptTime;
};

/// A text file whose every line starts with the launch clock's time; each line reaches the
/// disk as it is written, so a crash keeps everything before it. The first line that cannot be
/// written (a full disk) says so on stderr.
class StampedFile {
public:
    StampedFile(const std::string& path, const LaunchClock& clock);
    ~StampedFile();
    StampedFile(const StampedFile&) = delete;
    StampedFile& operator=(const StampedFile&) = delete;
    /// False when the file could not be opened, or a line could not be written.
    bool ok() const { return m_file != nullptr && !m_failed; }
    /// One line: the time, a blank, then `text` unchanged.
    void line(std::string_view text);
    /// One printf-style line.
    void write(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    std::string m_path;
    std::FILE* m_file = nullptr;
    const LaunchClock& m_clock;
    bool m_failed = false;
};
