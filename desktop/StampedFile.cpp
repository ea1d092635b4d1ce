/*
 * Stamps lines with a clock that is held by reference and must outlive the file. write() formats
 * its text and passes it to line(), where the output and the error handling are.
 */
#include "StampedFile.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <vector>

double LaunchClock::now() const {
    if (m_scriptTime) return *m_scriptTime;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}

StampedFile::StampedFile(const std::string& path, const LaunchClock& clock)
    : m_path(path), m_file(std::fopen(path.c_str(), "w")), m_clock(clock) {}

StampedFile::~StampedFile() {
    if (m_file) std::fclose(m_file);
}

void StampedFile::line(std::string_view text) {
    // After the first failure later lines are dropped silently, so the message appears once.
    if (!m_file || m_failed) return;
    // The length is passed along because a string_view need not end in a null.
    const bool written = std::fprintf(m_file, "%9.3f %.*s\n", m_clock.now(), int(text.size()), text.data()) >= 0;
    if (written && std::fflush(m_file) == 0) return;
    m_failed = true;
    std::fprintf(stderr, "glimmer-fete: cannot write %s: %s\n", m_path.c_str(), std::strerror(errno));
}

void StampedFile::write(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    // Measuring uses up `args`, so the second pass needs its own copy.
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    // One extra byte for the terminator; a formatting error gives an empty line.
    std::vector<char> text(n > 0 ? std::size_t(n) + 1 : 1, '\0');
    if (n > 0) std::vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    line(std::string_view(text.data(), n > 0 ? std::size_t(n) : 0));
}
