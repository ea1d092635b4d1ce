/*
 * Joins the GL device, renderer, render targets and texture loader into one backend, either for a
 * window of its own or embedded in a host that owns the context. GL work goes between beginWork()
 * and endWork(), which in embedded mode save and restore the host's state. present() ends a frame
 * by drawing what is batched, limiting the frames in flight and swapping.
 */
#include "engine/log.h"
#include "platform/gles2_renderer.h"
#include "platform/render_backend.h"

namespace engine {
namespace {

// Decoded pictures uploaded per frame: a screen's pictures come over its first frames, not in one.
constexpr double kUploadBudgetMs = 3.0;

class Gles2Backend final : public RenderBackend {
public:
    Gles2Backend(std::shared_ptr<gl::Device> device, int w, int h, Size points, bool embedded,
                 std::function<void()> swap)
        : m_device(std::move(device)), m_renderer(m_device, points), m_renderDevice(m_device, m_renderer),
          m_loader(m_device), m_points(points), m_embedded(embedded), m_swap(std::move(swap)) {
        m_renderer.setClearOnBegin(true);
        m_renderer.setOutput(0, w, h, points);
    }

    ~Gles2Backend() override {
        // Textures still held elsewhere outlive the context: they keep no name of it.
        beginWork();
        m_device->release();
        endWork();
    }

    std::string getName() const override { return "gles2"; }
    Renderer& getRenderer() override { return m_renderer; }
    RenderDevice& getRenderDevice() override { return m_renderDevice; }
    TextureLoader& getTextureLoader() override { return m_loader; }
    int getPixelWidth() const override { return m_renderer.outputWidth(); }
    int getPixelHeight() const override { return m_renderer.outputHeight(); }
    void resize(int w, int h) override { m_renderer.setOutput(m_renderer.framebuffer(), w, h, m_points); }
    std::uint64_t framesBegun() const override { return m_renderer.framesBegun(); }

    void beginWork() override {
        // Calls may nest, and the outermost one saves: depth 0 to 1 saves, 1 to 2 does not.
        // Without a host the depth stays 0.
        if (m_embedded && m_depth++ == 0) {
            m_saved = std::make_unique<gl::SavedState>(*m_device);
            // The host's framebuffer is this frame's output, whichever it is.
            m_renderer.setOutput(m_saved->framebuffer(), getPixelWidth(), getPixelHeight(), m_points);
        }
        m_device->uploadDecoded(kUploadBudgetMs);
    }

    void endWork() override {
        if (!m_embedded || --m_depth > 0) return;
        // Drawn before the host's state returns; a later flush would bind our objects over it.
        m_renderer.flush();
        m_saved.reset();
    }

    void present() override {
        m_renderer.flush();
        // The fence goes in after the frame's last draw and before the swap.
        m_device->throttle();
        if (m_swap) m_swap();
    }

    Image readOutput() override {
        m_renderer.flush();
        return gl::readPixels(*m_device, m_renderer.framebuffer(), getPixelWidth(), getPixelHeight(), false);
    }

    int reload(bool contextLost, std::size_t& total) override {
        beginWork();
        if (contextLost || m_embedded)
            m_device->forget(); // a host's context that was lost took every name with it
        else
            m_device->release();
        int rebuilt = 0;
        // Textures upload only to a live device, so create() comes first; if it fails, 0 is
        // returned. The total still counts every registered texture, so the caller can tell how
        // many were not rebuilt.
        if (m_device->create()) rebuilt = m_device->rebuildAll();
        total = m_device->textures.size();
        endWork();
        return rebuilt;
    }

private:
    // Declared first, because the renderer, render device and loader below are constructed from
    // it.
    std::shared_ptr<gl::Device> m_device;
    gl::Gles2Renderer m_renderer;
    gl::Gles2RenderDevice m_renderDevice;
    gl::GlTextureLoader m_loader;
    Size m_points;
    bool m_embedded;
    std::function<void()> m_swap;
    // Set from the outermost beginWork() to its endWork() in embedded mode, otherwise null.
    std::unique_ptr<gl::SavedState> m_saved;
    int m_depth = 0;
};

} // namespace

std::unique_ptr<RenderBackend> createGles2Backend(gl::ProcLoader loader, int pixelWidth, int pixelHeight, Size points,
                                                  bool embedded, std::function<void()> swap,
                                                  std::shared_ptr<PictureDecoder> decoder) {
    auto device = std::make_shared<gl::Device>();
    if (decoder) device->decoder = std::move(decoder);
    std::string missing;
    if (!loader || !device->gl.load(loader, missing)) {
        log("renderer: no GL ES 2 context (%s)", loader ? (missing + " is missing").c_str() : "no loader");
        return nullptr;
    }
    if (embedded) {
        // Needs the functions loaded above. It restores the host's state at the end of this block,
        // also when create() fails.
        gl::SavedState saved(*device);
        if (!device->create()) return nullptr;
    } else if (!device->create()) {
        return nullptr;
    }
    return std::make_unique<Gles2Backend>(std::move(device), pixelWidth, pixelHeight, points, embedded,
                                          std::move(swap));
}

} // namespace engine
