/*
 * Creates an SDL renderer for a window and wraps it, with the frame renderer, render-target
 * factory and texture loader built on it, as one backend. All of them share a Device that holds
 * the SDL_Renderer pointer and the set of live textures. Textures hold a share of it too, so the
 * Device can outlast the backend, with its renderer pointer set to null.
 */
#include "sdl_backend.h"

#include "engine/log.h"

namespace engine::sdl {
namespace {

class SdlBackend final : public RenderBackend {
public:
    SdlBackend(std::shared_ptr<Device> device, Size points, std::string name)
        : m_device(std::move(device)), m_renderer(m_device, points), m_renderDevice(m_device, m_renderer),
          m_loader(m_device), m_points(points), m_name(std::move(name)) {
        // Makes beginFrame() of the window's renderer clear to opaque black.
        m_renderer.setClearOnBegin(true);
    }

    ~SdlBackend() override {
        // Textures still held elsewhere outlive the renderer: they become empty handles, not dangling ones.
        for (SdlTexture* t : m_device->textures) t->forget();
        SDL_DestroyRenderer(m_device->renderer);
        // Whoever still shares the Device sees null here; the destructors of textures and targets
        // test it before they call SDL.
        m_device->renderer = nullptr;
    }

    std::string getName() const override { return m_name; }
    Renderer& getRenderer() override { return m_renderer; }
    RenderDevice& getRenderDevice() override { return m_renderDevice; }
    TextureLoader& getTextureLoader() override { return m_loader; }
    int getPixelWidth() const override { return m_renderer.outputWidth(); }
    int getPixelHeight() const override { return m_renderer.outputHeight(); }
    // The arguments are ignored: SDL is asked for the output size in pixels, while the size in
    // points stays as it was at creation.
    void resize(int, int) override {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(m_device->renderer, &w, &h);
        m_renderer.setOutput(w, h, m_points);
    }
    std::uint64_t framesBegun() const override { return m_renderer.framesBegun(); }
    // Does not flush queued quads, so the frame must be ended first.
    void present() override { SDL_RenderPresent(m_device->renderer); }
    Image readOutput() override {
        // Quads still queued have not reached SDL yet and would be absent from the picture.
        m_renderer.flush();
        return readPixels(m_device->renderer, getPixelWidth(), getPixelHeight(), false);
    }
    // Returns how many textures were rebuilt, while `total` receives how many were tried; the
    // difference is the number that failed. The clip is then sent to SDL again.
    int reload(bool, std::size_t& total) override {
        int rebuilt = 0;
        for (SdlTexture* t : m_device->textures) rebuilt += t->rebuild() ? 1 : 0;
        total = m_device->textures.size();
        m_renderer.applyClip();
        return rebuilt;
    }

private:
    std::shared_ptr<Device> m_device;
    // m_renderer comes after m_device, which it uses while being constructed, and before
    // m_renderDevice, which is given a reference to it.
    SdlRenderer m_renderer;
    SdlRenderDevice m_renderDevice;
    SdlTextureLoader m_loader;
    Size m_points;
    std::string m_name;
};

} // namespace

std::unique_ptr<RenderBackend> createSdlBackend(SDL_Window* window, Size points, bool software, bool vsync) {
#ifdef __EMSCRIPTEN__
    constexpr const char* kAccelerated = "opengles2"; // WebGL is GL ES 2; there is no "opengl" there
#else
    constexpr const char* kAccelerated = "opengl";
#endif
    SDL_Renderer* r = nullptr;
    if (!software) {
        // The override priority lets this choice win over a driver set in the environment.
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, kAccelerated, SDL_HINT_OVERRIDE);
        // Target textures are asked for here and in the software case because createTarget() draws
        // into them.
        Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
        if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
        r = SDL_CreateRenderer(window, -1, flags);
        if (!r) log("host: no OpenGL renderer (%s); using the software renderer", SDL_GetError());
    }
    // Reached when software was requested or the accelerated driver failed. Vsync is not asked for
    // on this path.
    if (!r) {
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!r) {
        log("host: cannot make a renderer: %s", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    auto device = std::make_shared<Device>();
    device->renderer = r;
    // The name reported is the one of the driver SDL really opened, or empty when SDL gives none.
    return std::make_unique<SdlBackend>(std::move(device), points, info.name ? info.name : "");
}

} // namespace engine::sdl
