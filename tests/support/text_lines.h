#pragma once

#include <cstddef>
#include <sstream>
#include <string>

/// How many lines of `text` contain `needle`.
inline std::size_t countLines(const std::string& text, const std::string& needle) {
    std::size_t n = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) n += line.find(needle) != std::string::npos;
    return n;
}
