#include "engine/texture.h"

#include "engine/log.h"

namespace engine {

std::string TextureCache::pathFor(const std::string& name) const {
    if (name.empty() || name.front() == '/' || m_root.empty()) return name;
    if (m_root.back() == '/') return m_root + name;
    return m_root + "/" + name;
}

RefPtr<Texture> TextureCache::addImage(const std::string& name) {
    RefPtr<Texture> texture = tryAddImage(name);
    if (texture) return texture;
    log("texture: cannot load \"%s\"", name.c_str());
    return emptyTexture();
}

RefPtr<Texture> TextureCache::tryAddImage(const std::string& name) {
    if (auto it = m_textures.find(name); it != m_textures.end()) return it->second;
    RefPtr<Texture> texture;
    if (m_loader && !name.empty()) texture = m_loader->load(pathFor(name));
    if (!texture || texture->empty()) return nullptr;
    texture->setName(name);
    m_textures.emplace(name, texture);
    return texture;
}

RefPtr<Texture> TextureCache::textureForKey(const std::string& name) const {
    auto it = m_textures.find(name);
    return it == m_textures.end() ? nullptr : it->second;
}

void TextureCache::addTexture(const std::string& name, RefPtr<Texture> texture) {
    if (!texture) return;
    texture->setName(name);
    m_textures[name] = std::move(texture);
}

void TextureCache::preload(const std::vector<std::string>& names) {
    if (!m_loader) return;
    for (const std::string& name : names)
        if (!name.empty() && !m_textures.count(name)) m_loader->prefetch(pathFor(name));
}

void TextureCache::removeAll() {
    m_textures.clear();
    if (m_loader) m_loader->dropPrefetched();
}

RefPtr<Texture> TextureCache::emptyTexture() {
    static RefPtr<Texture> empty = makeRef<Texture>();
    return empty;
}

} // namespace engine
