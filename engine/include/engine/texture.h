#pragma once

#include "engine/geometry.h"
#include "engine/ref.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct Image;

/// A picture the renderer can draw. Its size in points is its size in pixels.
/// The base class is the empty (zero-size) texture; backends derive and hand out a handle.
class Texture : public Ref {
public:
    Texture(int pixelWidth = 0, int pixelHeight = 0, std::string name = {})
        : m_width(pixelWidth), m_height(pixelHeight), m_name(std::move(name)) {}

    /// Width in pixels (0 for the empty texture).
    int getPixelWidth() const { return m_width; }
    /// Height in pixels (0 for the empty texture).
    int getPixelHeight() const { return m_height; }
    /// Size in points (equal to pixels).
    Size getContentSize() const { return {float(m_width), float(m_height)}; }
    /// True for the zero-size texture that stands in for a missing file.
    bool empty() const { return m_width <= 0 || m_height <= 0; }
    /// The name it is cached under (the file name as asked for, or the path).
    const std::string& getName() const { return m_name; }
    /// Renames it; the cache names each texture by its key.
    void setName(std::string name) { m_name = std::move(name); }
    /// The backend's object for drawing, or null (the empty texture, test fakes).
    virtual void* getHandle() const { return nullptr; }

private:
    int m_width;
    int m_height;
    std::string m_name;
};

/// Reads picture files into textures; the backend supplies one, tests supply a fake.
class TextureLoader {
public:
    virtual ~TextureLoader() = default;
    /// Loads the file at `path`; null when it is missing or unreadable.
    [[nodiscard]] virtual RefPtr<Texture> load(const std::string& path) = 0;
    /// Decodes a picture file held in memory (PNG and the like) into a texture named `name`;
    /// null when the bytes are not a picture this loader reads.
    [[nodiscard]] virtual RefPtr<Texture> loadFromMemory(std::span<const std::uint8_t> bytes,
                                                         const std::string& name) = 0;
    /// A texture of pixels already in memory (a capture), named `name`, without a round trip
    /// through a file format; null when the image is empty or this loader makes no textures.
    [[nodiscard]] virtual RefPtr<Texture> loadFromImage(const Image& /*image*/, const std::string& /*name*/) {
        return nullptr;
    }
    /// Starts reading and decoding the file at `path` ahead of its load, where the loader can; the
    /// next load of that path takes the result. Silent: a file that cannot be read fails its load.
    virtual void prefetch(const std::string& /*path*/) {}
    /// Forgets every prefetched picture that no load took.
    virtual void dropPrefetched() {}
};

/// Textures by name, loaded on first use through the loader.
class TextureCache {
public:
    /// Sets the loader (not owned; must outlive its use). Without one every load fails.
    void setLoader(TextureLoader* loader) { m_loader = loader; }
    TextureLoader* getLoader() const { return m_loader; }
    /// Sets the folder relative names are read from.
    void setAssetRoot(std::string folder) { m_root = std::move(folder); }
    const std::string& getAssetRoot() const { return m_root; }
    /// The full path a name resolves to: an absolute path as it is, otherwise under the asset root.
    std::string pathFor(const std::string& name) const;

    /// The cached texture for `name`, loading it first if needed. A file that cannot be loaded
    /// yields the empty texture (not cached, so a later call tries again) and a line of
    /// logFileFault.
    RefPtr<Texture> addImage(const std::string& name);
    /// Like addImage, but null and silent when the picture cannot be loaded (for callers
    /// that try several places before they report a miss).
    [[nodiscard]] RefPtr<Texture> tryAddImage(const std::string& name);
    /// The cached texture for `name`, or null; never loads.
    RefPtr<Texture> textureForKey(const std::string& name) const;
    /// Puts a texture in the cache under `name` (render targets, generated pictures).
    void addTexture(const std::string& name, RefPtr<Texture> texture);
    /// Starts decoding the pictures of `names` that are not cached (a screen's, before it is built),
    /// so that their first load costs no decoding on the frame that needs them. A missing file is
    /// reported by the load that asks for it, as for any other.
    void preload(const std::vector<std::string>& names);
    /// Drops every entry and every preloaded picture; textures still held by sprites stay alive,
    /// the next load reads the file again.
    void removeAll();
    /// Number of cached entries.
    std::size_t size() const { return m_textures.size(); }
    /// Bytes of picture (4 a pixel) the cache may keep; 0, the default, keeps everything.
    void setBudget(std::size_t bytes) { m_budget = bytes; }
    std::size_t getBudget() const { return m_budget; }
    /// Bytes of picture in the cache, used or not.
    std::size_t bytes() const;
    /// Over budget: drops the entries nothing else holds, the longest unused first, until the cache
    /// fits or only pictures in use are left. The director calls it when a scene has gone.
    void trim();
    /// The shared zero-size texture.
    static RefPtr<Texture> emptyTexture();

private:
    struct Entry {
        RefPtr<Texture> texture;
        std::uint64_t lastUse = 0; // the cache's use counter when it was last asked for
    };
    TextureLoader* m_loader = nullptr;
    std::string m_root;
    std::unordered_map<std::string, Entry> m_textures;
    std::uint64_t m_uses = 0;
    std::size_t m_budget = 0;
};

} // namespace engine
