#include "package_texture_loader.h"

#include "asset_packages.h"
#include "engine/log.h"

namespace engine::web {

RefPtr<Texture> PackageTextureLoader::load(const std::string& path) {
    const auto pending = pendingAsset(path);
    if (!pending || pending->pixelWidth <= 0 || pending->pixelHeight <= 0) return m_inner.load(path);
    auto& waiting = m_waiting[pending->package];
    // Only the first picture waiting for a package requests it.
    if (waiting.empty()) {
        log("assets: %s waits for the package \"%s\"", path.c_str(), pending->package.c_str());
        requestPackage(pending->package);
    }
    auto texture = makeRef<PendingTexture>(pending->pixelWidth, pending->pixelHeight, path);
    waiting.push_back(texture);
    return texture;
}

void PackageTextureLoader::arrived(const std::string& package) {
    auto it = m_waiting.find(package);
    if (it == m_waiting.end()) return;
    const auto waiting = std::move(it->second);
    m_waiting.erase(it);
    for (const auto& texture : waiting) {
        RefPtr<Texture> loaded = m_inner.load(texture->getPath());
        if (!loaded) log("assets: %s is missing from the package \"%s\"", texture->getPath().c_str(), package.c_str());
        // After a failed load this fills in null, and the handle stays null.
        texture->fill(std::move(loaded));
    }
}

} // namespace engine::web
