#include "asset_packages.h"

#include <emscripten.h>

#include <array>

namespace engine::web {
namespace {

// The page's package loader (Module.glimmerPackages) knows which files are still to come. A
// page without one has every file already.
// clang-format off
EM_JS(int, pageFindPending, (const char* path, char* package, int capacity, int* size), {
    var packages = Module.glimmerPackages;
    var pending = packages ? packages.pending(UTF8ToString(path)) : null;
    if (!pending) return 0;
    stringToUTF8(pending.package, package, capacity);
    HEAP32[size >> 2] = pending.width;
    HEAP32[(size >> 2) + 1] = pending.height;
    return 1;
});
// clang-format on

// clang-format off
EM_JS(void, pageRequestPackage, (const char* package), {
    if (Module.glimmerPackages) Module.glimmerPackages.want(UTF8ToString(package));
});
// clang-format on

} // namespace

std::optional<PendingAsset> pendingAsset(const std::string& path) {
    std::array<char, 64> package{};
    std::array<int, 2> size{};
    if (!pageFindPending(path.c_str(), package.data(), static_cast<int>(package.size()), size.data()))
        return std::nullopt;
    return PendingAsset{package.data(), size[0], size[1]};
}

void requestPackage(const std::string& package) { pageRequestPackage(package.c_str()); }

} // namespace engine::web
