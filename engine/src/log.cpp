/*
 * Formats printf-style messages, keeps the newest 10000 in memory and passes them on to stderr and
 * an observer. A thread can divert its lines into its own vector with holdLogLines, and log() then
 * leaves the shared state alone.
 */
#include "engine/log.h"

#include <cstdarg>
#include <cstdio>
#include <deque>

namespace engine {
namespace {

constexpr std::size_t kMaxLines = 10000;

struct LogState {
    std::deque<std::string> lines;
    bool toStderr = true;
    std::function<void(const std::string&)> observer;
};

LogState& state() {
    static LogState s;
    return s;
}

// Borrowed, not owned: the vector must outlive the holding, which ends when the same thread passes
// null.
thread_local std::vector<std::string>* t_held = nullptr;

} // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Measuring uses up a va_list, so it works on a copy and leaves args fresh for the writing
    // pass.
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line(n > 0 ? std::size_t(n) : 0, '\0');
    if (n > 0) std::vsnprintf(line.data(), line.size() + 1, format, args);
    va_end(args);

    if (t_held) {
        t_held->push_back(std::move(line));
        return;
    }
    LogState& s = state();
    if (s.toStderr) std::fprintf(stderr, "%s\n", line.c_str());
    // The observer runs before the line is stored, so logLines() called from it does not yet show
    // this line.
    if (s.observer) s.observer(line);
    s.lines.push_back(std::move(line));
    if (s.lines.size() > kMaxLines) s.lines.pop_front();
}

// The limit counts input bytes, not output characters: "a", newline, "b" with a limit of 2 gives
// a\n... in print. Text of exactly maxLength bytes gets no dots. Bytes from 0x7f up are escaped
// singly, so one UTF-8 letter becomes several \x groups.
std::string printable(std::string_view text, std::size_t maxLength) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == maxLength) return out + "...";
        const auto c = static_cast<unsigned char>(text[i]);
        // Doubling the backslash keeps a literal backslash followed by n distinct from an escaped
        // newline.
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20 || c >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::vector<std::string> logLines() {
    const auto& lines = state().lines;
    return {lines.begin(), lines.end()};
}

bool logContains(const std::string& text) {
    for (const auto& line : state().lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

void clearLog() { state().lines.clear(); }

void setLogToStderr(bool on) { state().toStderr = on; }

void setLogObserver(std::function<void(const std::string&)> observer) { state().observer = std::move(observer); }

void holdLogLines(std::vector<std::string>* held) { t_held = held; }

} // namespace engine
