#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Writes one printf-style line to stderr and to the in-memory sink (a newline is added).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Text read from outside (a file's bytes, a key) made safe for one log line: control bytes,
/// backslashes and bytes past ASCII become escapes (\n, \x1b), cut after `maxLength` bytes with "...".
std::string printable(std::string_view text, std::size_t maxLength = 80);

/// The lines logged since the last clearLog(), oldest first (the sink keeps the last 10,000).
std::vector<std::string> logLines();
/// True when some logged line contains `text`.
bool logContains(const std::string& text);
/// Empties the in-memory sink.
void clearLog();
/// Turns the copy to stderr on or off (on by default).
void setLogToStderr(bool on);
/// Called with every line as it is logged, on the logging thread; empty for none.
void setLogObserver(std::function<void(const std::string& line)> observer);
/// While set, the lines logged on the calling thread are appended to `held` instead (a worker's,
/// for the thread that owns the log to write later); null writes them again.
void holdLogLines(std::vector<std::string>* held);

} // namespace engine
