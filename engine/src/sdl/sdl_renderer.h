#pragma once

#include "engine/render_texture.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "platform/picture_source.h"

#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine::sdl {

class SdlTexture;

// What textures share with the renderer that made them; textures may outlive the renderer.
struct Device {
    SDL_Renderer* renderer = nullptr;
    std::unordered_set<SdlTexture*> textures;
};

/// A texture on the GPU that remembers where it came from, so a lost device can rebuild it.
class SdlTexture final : public Texture {
public:
    /// From a file; null when it cannot be read.
    static RefPtr<SdlTexture> fromFile(std::shared_ptr<Device> device, const std::string& path,
                                       const std::string& name);
    /// From pixels (kept for a rebuild).
    static RefPtr<SdlTexture> fromImage(std::shared_ptr<Device> device, Image image, const std::string& name);
    ~SdlTexture() override;

    void* getHandle() const override { return m_texture; }
    SDL_Texture* sdlTexture() const { return m_texture; }
    /// Makes the GPU copy again from the file or the kept pixels.
    bool rebuild();
    /// Lets go of the GPU copy without freeing it (its renderer is going away and frees it).
    void forget() { m_texture = nullptr; }

private:
    SdlTexture(std::shared_ptr<Device> device, int w, int h, std::string name);
    bool upload(const Image& picture);

    std::shared_ptr<Device> m_device;
    SDL_Texture* m_texture = nullptr;
    PictureSource m_source;
};

/// Reads pictures with SDL2_image into GPU textures.
class SdlTextureLoader final : public TextureLoader {
public:
    explicit SdlTextureLoader(std::shared_ptr<Device> device) : m_device(std::move(device)) {}
    RefPtr<Texture> load(const std::string& path) override;
    RefPtr<Texture> loadFromMemory(std::span<const std::uint8_t> bytes, const std::string& name) override;
    RefPtr<Texture> loadFromImage(const Image& image, const std::string& name) override;

private:
    std::shared_ptr<Device> m_device;
};

/// Draws the core's quads with SDL_RenderGeometry, one call per run of quads that share a
/// texture and a blend mode. Window points (y up) map onto the current output, each axis on its own.
class SdlRenderer final : public Renderer {
public:
    SdlRenderer(std::shared_ptr<Device> device, Size points);

    /// Maps `points` onto an output of `pixelWidth` × `pixelHeight` (flushes what is queued).
    void setOutput(int pixelWidth, int pixelHeight, Size points);
    int outputWidth() const { return m_outWidth; }
    int outputHeight() const { return m_outHeight; }
    Size points() const { return m_points; }
    Point getPixelScale() const { return {m_scaleX, m_scaleY}; }

    /// The frame's renderer clears the output in beginFrame; a render target's is cleared by its owner.
    void setClearOnBegin(bool on) { m_clearOnBegin = on; }
    /// How many frames have begun (a frame that drew nothing can be told apart).
    std::uint64_t framesBegun() const { return m_framesBegun; }

    void beginFrame() override;
    void endFrame() override;
    void drawQuads(const Texture* texture, std::span<const Vertex> vertices, BlendFunc blend) override;
    void pushClip(const Rect& windowRect) override;
    void popClip() override;

    /// Sends what is queued to SDL.
    void flush();

    /// Draw calls and quads sent since the last beginFrame (for tests and benchmarks).
    int drawCalls() const { return m_drawCalls; }
    int quads() const { return m_quads; }

    /// Sets SDL's clip to this renderer's current clip again (after another user of the SDL renderer).
    void applyClip();

    static SDL_BlendMode toSdl(BlendFunc blend);

private:
    std::shared_ptr<Device> m_device;
    Size m_points;
    int m_outWidth = 0;
    int m_outHeight = 0;
    float m_scaleX = 1;
    float m_scaleY = 1;

    std::vector<SDL_Vertex> m_vertices;
    std::vector<int> m_indices;
    SDL_Texture* m_batchTexture = nullptr;
    BlendFunc m_batchBlend;
    std::vector<SDL_Rect> m_clips; // in output pixels, top-left origin; each already intersected
    bool m_customBlendRefused = false;
    bool m_clearOnBegin = false;
    bool m_software = false;
    std::uint64_t m_framesBegun = 0;

    int m_drawCalls = 0;
    int m_quads = 0;
};

/// Render targets on the same SDL renderer as the frame.
class SdlRenderDevice final : public RenderDevice {
public:
    SdlRenderDevice(std::shared_ptr<Device> device, SdlRenderer& frameRenderer)
        : m_device(std::move(device)), m_frame(frameRenderer) {}
    Point getPixelScale() const override { return m_frame.getPixelScale(); }
    std::unique_ptr<Target> createTarget(int pixelWidth, int pixelHeight) override;

private:
    std::shared_ptr<Device> m_device;
    SdlRenderer& m_frame;
};

/// Reads the renderer's current output (window or target) as straight-alpha RGBA, top row first.
/// `premultiplied` says the pixels hold premultiplied colour (render targets) and are divided back.
Image readPixels(SDL_Renderer* renderer, int width, int height, bool premultiplied);

} // namespace engine::sdl
