#pragma once

#include "engine/texture.h"

#include <map>
#include <string>
#include <vector>

namespace engine::web {

/// Loads pictures through another loader; a picture whose package has not arrived yet becomes a
/// texture of its final size that draws nothing until the package is there.
class PackageTextureLoader final : public TextureLoader {
public:
    explicit PackageTextureLoader(TextureLoader& inner) : m_inner(inner) {}

    RefPtr<Texture> load(const std::string& path) override;
    RefPtr<Texture> loadFromMemory(std::span<const std::uint8_t> bytes, const std::string& name) override {
        return m_inner.loadFromMemory(bytes, name);
    }

    /// `package` has arrived: its waiting pictures load now.
    void arrived(const std::string& package);
    /// True while a picture waits for its package.
    bool isWaiting() const { return !m_waiting.empty(); }
    TextureLoader& getInner() const { return m_inner; }

private:
    // Stands in for a picture still on its way: the right size, so layouts and touch areas are
    // right at once, and the real texture's handle once it is loaded.
    class PendingTexture final : public Texture {
    public:
        PendingTexture(int width, int height, const std::string& path) : Texture(width, height, path), m_path(path) {}
        void* getHandle() const override { return m_loaded ? m_loaded->getHandle() : nullptr; }
        const std::string& getPath() const { return m_path; }
        void fill(RefPtr<Texture> loaded) { m_loaded = std::move(loaded); }

    private:
        std::string m_path;
        RefPtr<Texture> m_loaded;
    };

    TextureLoader& m_inner;
    std::map<std::string, std::vector<RefPtr<PendingTexture>>> m_waiting; // by package
};

} // namespace engine::web
