#pragma once

#include <optional>
#include <string>

namespace engine::web {

/// An asset file the page will download as part of a package that has not arrived yet.
struct PendingAsset {
    std::string package;
    int pixelWidth = 0; ///< pictures: their size, read from the file when the packages were made
    int pixelHeight = 0;
};

/// Asks the page whether the file at `path` is still to come; nothing when it is there (or unknown).
std::optional<PendingAsset> pendingAsset(const std::string& path);
/// Asks the page to download `package` now, ahead of its turn.
void requestPackage(const std::string& package);

} // namespace engine::web
