/*
 * Caches textures by name and loads missing ones through m_loader. Lookups through addImage and
 * tryAddImage stamp an entry with a rising use counter, and trim uses those stamps to drop the
 * least recently used textures that nobody else holds. Adding a texture does not trim, so the
 * budget takes effect only when trim is called.
 */
#include "engine/texture.h"

#include "engine/file_fault.h"

#include <algorithm>

namespace engine {

std::string TextureCache::pathFor(const std::string& name) const {
    // Absolute names, and any name when no root is set, pass through unchanged.
    if (name.empty() || name.front() == '/' || m_root.empty()) return name;
    if (m_root.back() == '/') return m_root + name;
    return m_root + "/" + name;
}

RefPtr<Texture> TextureCache::addImage(const std::string& name) {
    RefPtr<Texture> texture = tryAddImage(name);
    if (texture) return texture;
    logFileFault("texture", pathFor(name));
    return emptyTexture();
}

RefPtr<Texture> TextureCache::tryAddImage(const std::string& name) {
    // The key is the name as given, not the resolved path, so two spellings of one file make two
    // entries.
    if (auto it = m_textures.find(name); it != m_textures.end()) {
        it->second.lastUse = ++m_uses;
        return it->second.texture;
    }
    RefPtr<Texture> texture;
    if (m_loader && !name.empty()) texture = m_loader->load(pathFor(name));
    // A failed load is not stored, so the next request for the name asks the loader again.
    if (!texture || texture->empty()) return nullptr;
    texture->setName(name);
    m_textures.emplace(name, Entry{texture, ++m_uses});
    return texture;
}

RefPtr<Texture> TextureCache::textureForKey(const std::string& name) const {
    // This lookup does not renew lastUse, so it does not delay eviction.
    auto it = m_textures.find(name);
    return it == m_textures.end() ? nullptr : it->second.texture;
}

void TextureCache::addTexture(const std::string& name, RefPtr<Texture> texture) {
    if (!texture) return;
    texture->setName(name);
    m_textures[name] = Entry{std::move(texture), ++m_uses};
}

std::size_t TextureCache::bytes() const {
    std::size_t total = 0;
    // Counts four bytes per pixel: a 256 by 256 texture adds 262144.
    for (const auto& [name, entry] : m_textures)
        total += std::size_t(entry.texture->getPixelWidth()) * std::size_t(entry.texture->getPixelHeight()) * 4;
    return total;
}

void TextureCache::trim() {
    // A budget of 0 means no limit.
    if (m_budget == 0) return;
    std::size_t total = bytes();
    if (total <= m_budget) return;
    std::vector<std::pair<std::uint64_t, std::string>> unused; // held by the cache alone
    for (const auto& [name, entry] : m_textures)
        if (entry.texture->getRefCount() == 1) unused.emplace_back(entry.lastUse, name);
    // Pairs sort by lastUse first, which puts the oldest entry at the front.
    std::sort(unused.begin(), unused.end());
    for (const auto& [lastUse, name] : unused) {
        if (total <= m_budget) break;
        const Texture& t = *m_textures.at(name).texture;
        // The size is subtracted before the erase, which may destroy the texture that t refers to.
        // If textures in use alone exceed the budget, the total stays above it.
        total -= std::size_t(t.getPixelWidth()) * std::size_t(t.getPixelHeight()) * 4;
        m_textures.erase(name);
    }
}

void TextureCache::preload(const std::vector<std::string>& names) {
    if (!m_loader) return;
    // Only the loader is told; the cache entry appears when the texture is later requested.
    for (const std::string& name : names)
        if (!name.empty() && !m_textures.count(name)) m_loader->prefetch(pathFor(name));
}

void TextureCache::removeAll() {
    // Textures still referenced elsewhere live on, but a later request for the name loads a new
    // one.
    m_textures.clear();
    if (m_loader) m_loader->dropPrefetched();
}

RefPtr<Texture> TextureCache::emptyTexture() {
    static RefPtr<Texture> empty = makeRef<Texture>();
    return empty;
}

} // namespace engine
