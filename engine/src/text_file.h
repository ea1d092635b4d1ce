#pragma once

// Small file helpers shared by the readers of particle and skeleton files.
#include "engine/asset_reader.h"

#include <string>
#include <string_view>

namespace engine::detail {

/// True for a path from the root; other names are taken from the asset folder.
inline bool isAbsolutePath(std::string_view path) { return !path.empty() && path.front() == '/'; }

/// The whole asset at `path`, through the current asset reader; false when it cannot be read.
[[nodiscard]] inline bool readWholeFile(const std::string& path, std::string& out) {
    std::vector<std::uint8_t> bytes;
    if (!assetReader().read(path, bytes)) return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

/// The folder part of a path, with its trailing '/', or "" for a bare name.
inline std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace engine::detail
