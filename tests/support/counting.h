#pragma once

// Counting what a test recorded: lines of text, effects, bridge calls, log lines.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

/// How many lines of `text` contain `needle`.
inline std::size_t countLines(const std::string& text, const std::string& needle) {
    std::size_t n = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) n += line.find(needle) != std::string::npos;
    return n;
}

/// How many of `lines` (the log's, for instance) contain `needle`.
inline std::size_t countLines(const std::vector<std::string>& lines, const std::string& needle) {
    return static_cast<std::size_t>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& line) { return line.find(needle) != std::string::npos; }));
}

/// How many entries of `list` equal `item` (an effect's file name, a bridge call).
inline std::size_t countOf(const std::vector<std::string>& list, const std::string& item) {
    return static_cast<std::size_t>(std::count(list.begin(), list.end(), item));
}

/// True for a log line that reports a fault: something missing, refused, damaged or failed.
inline bool isErrorLine(const std::string& line) {
    std::string lower(line);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* word : {"cannot", "fail", "error", "invalid", "missing", "damaged", "refused", "no animation"})
        if (lower.find(word) != std::string::npos) return true;
    return false;
}
