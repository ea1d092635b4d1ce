#pragma once

// Small file helpers shared by the readers of particle and skeleton files.
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace engine::detail {

/// True for a path from the root; other names are taken from the asset folder.
inline bool isAbsolutePath(std::string_view path) { return !path.empty() && path.front() == '/'; }

/// The whole file at `path`; false when it cannot be read.
[[nodiscard]] inline bool readWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

/// The folder part of a path, with its trailing '/', or "" for a bare name.
inline std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace engine::detail
