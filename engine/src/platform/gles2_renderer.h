#pragma once

#include "engine/render_texture.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "platform/gl_functions.h"
#include "platform/picture_decoder.h"
#include "platform/picture_source.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine::gl {

class GlTexture;
class GlTarget;
class Gles2Renderer;

/// What the renderers, textures and targets of one GL context share; textures may outlive it.
struct Device {
    Functions gl;
    /// False once the context is gone: names are left to it, never deleted.
    bool live = false;
    std::unordered_set<GlTexture*> textures;
    std::unordered_set<GlTarget*> targets;
    /// Decodes pictures off this thread; textures whose pixels are still on their way.
    std::shared_ptr<PictureDecoder> decoder = std::make_shared<PictureDecoder>();
    std::unordered_set<GlTexture*> decoding;

    GLuint program = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLuint white = 0; // the texture of quads drawn with their colours alone
    GLuint vertexArray = 0;
    /// Whose output and clip the context has now; null after anyone else touched them.
    const Gles2Renderer* bound = nullptr;
    /// Program, buffers, attributes and blending set for drawing.
    bool prepared = false;
    GLsync frameInFlight = nullptr;

    /// Makes the shared objects in the current context; false with a log line on failure.
    [[nodiscard]] bool create();
    /// Deletes every object (the context stays); textures and targets keep their sources.
    void release();
    /// The context was lost: every name is dropped without a call, as it belongs to no live context.
    void forget();
    /// Makes every texture and target again after create(): textures from their sources, targets empty.
    int rebuildAll();
    /// Sets the program, buffers and attributes for drawing, unless they are set.
    void prepare();
    /// Uploads the pictures the workers have finished, for up to `budgetMs` (at least one), so a
    /// screen's pictures reach the GPU over the frames before it shows them.
    void uploadDecoded(double budgetMs);
    /// Ends a frame: waits for the previous frame's fence and sets one after this frame, so at most
    /// one frame is queued behind the one being drawn (a driver that never waits would queue without end).
    void throttle();
};

/// A texture in the context that remembers where it came from, so a lost context can rebuild it.
class GlTexture final : public Texture {
public:
    /// From a picture file read through the asset reader; null when it cannot be read. A PNG is
    /// decoded by the device's workers (its size comes from its header) and uploaded when done or
    /// when first drawn, whichever comes first.
    static RefPtr<GlTexture> fromFile(std::shared_ptr<Device> device, const std::string& path, const std::string& name);
    /// From pixels (kept for a rebuild).
    static RefPtr<GlTexture> fromImage(std::shared_ptr<Device> device, Image image, const std::string& name);
    ~GlTexture() override;

    /// Waits for the picture's pixels if they are still being decoded.
    void* getHandle() const override;
    GLuint name() const { return m_name; }
    /// True once the workers are done with its pixels, which wait for finishDecoding().
    bool isDecodingDone() const { return m_pending && m_pending->isDone(); }
    /// Uploads the decoded pixels (waiting for them if needed); a picture that did not decode stays
    /// empty, with a log line.
    void finishDecoding();
    /// Makes the context's copy again from the file or the kept pixels.
    bool rebuild();
    /// Drops the name without deleting it (its context is gone).
    void forget() { m_name = 0; }

private:
    GlTexture(std::shared_ptr<Device> device, int w, int h, std::string name);
    bool upload(const Image& picture);

    std::shared_ptr<Device> m_device;
    GLuint m_name = 0;
    PictureSource m_source;
    std::shared_ptr<PendingPicture> m_pending;
};

/// Reads pictures through the asset reader into textures of the context.
class GlTextureLoader final : public TextureLoader {
public:
    explicit GlTextureLoader(std::shared_ptr<Device> device) : m_device(std::move(device)) {}
    RefPtr<Texture> load(const std::string& path) override;
    RefPtr<Texture> loadFromMemory(std::span<const std::uint8_t> bytes, const std::string& name) override;
    RefPtr<Texture> loadFromImage(const Image& image, const std::string& name) override;
    void prefetch(const std::string& path) override { m_device->decoder->prefetch(path); }
    void dropPrefetched() override { m_device->decoder->dropPrefetched(); }

private:
    std::shared_ptr<Device> m_device;
};

/// Draws the core's quads with one GL ES 2 program: one draw call per run of quads that share a
/// texture and a blend function, in the order given. Window points (y up) map onto the output,
/// each axis on its own; clips are scissor rectangles.
class Gles2Renderer final : public Renderer {
public:
    Gles2Renderer(std::shared_ptr<Device> device, Size points);

    /// Draws into `framebuffer` of `pixelWidth` × `pixelHeight` with `points` across it (flushes
    /// what is queued).
    void setOutput(GLuint framebuffer, int pixelWidth, int pixelHeight, Size points);
    GLuint framebuffer() const { return m_framebuffer; }
    int outputWidth() const { return m_outWidth; }
    int outputHeight() const { return m_outHeight; }
    Point getPixelScale() const { return {m_scaleX, m_scaleY}; }

    /// The frame's renderer clears its output in beginFrame; a render target's is cleared by its owner.
    void setClearOnBegin(bool on) { m_clearOnBegin = on; }
    /// How many frames have begun (a frame that drew nothing can be told apart).
    std::uint64_t framesBegun() const { return m_framesBegun; }

    void beginFrame() override;
    void endFrame() override;
    void drawQuads(const Texture* texture, std::span<const Vertex> vertices, BlendFunc blend) override;
    void pushClip(const Rect& windowRect) override;
    void popClip() override;

    /// Sends what is queued to GL.
    void flush();
    /// Binds this renderer's output and sets its clip, unless the context has them.
    void bind();

    /// Draw calls and quads sent since the last beginFrame (for tests and benchmarks).
    int drawCalls() const { return m_drawCalls; }
    int quads() const { return m_quads; }

private:
    struct GlVertex {
        float x, y, u, v;
        std::uint8_t r, g, b, a;
    };
    struct Scissor {
        int x, y, w, h; // output pixels, bottom-left origin
    };

    void applyClip();

    std::shared_ptr<Device> m_device;
    Size m_points;
    GLuint m_framebuffer = 0;
    int m_outWidth = 0;
    int m_outHeight = 0;
    float m_scaleX = 1;
    float m_scaleY = 1;

    std::vector<GlVertex> m_vertices;
    GLuint m_batchTexture = 0;
    BlendFunc m_batchBlend;
    std::vector<Scissor> m_clips; // each already intersected with the one below
    bool m_clearOnBegin = false;
    std::uint64_t m_framesBegun = 0;
    int m_drawCalls = 0;
    int m_quads = 0;
};

/// Render targets of the context: a texture behind a framebuffer object.
class Gles2RenderDevice final : public RenderDevice {
public:
    Gles2RenderDevice(std::shared_ptr<Device> device, Gles2Renderer& frameRenderer)
        : m_device(std::move(device)), m_frame(frameRenderer) {}
    Point getPixelScale() const override { return m_frame.getPixelScale(); }
    std::unique_ptr<Target> createTarget(int pixelWidth, int pixelHeight) override;

private:
    std::shared_ptr<Device> m_device;
    Gles2Renderer& m_frame;
};

/// Reads `framebuffer` as straight-alpha RGBA, top row first. `premultiplied` says the pixels hold
/// premultiplied colour (render targets) and are divided back.
Image readPixels(Device& device, GLuint framebuffer, int width, int height, bool premultiplied);

/// Keeps the GL state the renderer changes and puts it back when it goes: a host that owns the
/// context finds its framebuffer, viewport, program, buffers, textures and blending as it left them.
class SavedState {
public:
    explicit SavedState(Device& device);
    ~SavedState();
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;
    /// The framebuffer bound when the state was saved (the host's is not always 0).
    GLuint framebuffer() const { return static_cast<GLuint>(m_framebuffer); }

private:
    Device& m_device;
    GLint m_framebuffer = 0, m_program = 0, m_arrayBuffer = 0, m_elementBuffer = 0, m_vertexArray = 0;
    GLint m_activeTexture = 0, m_texture = 0;
    GLint m_viewport[4] = {}, m_scissorBox[4] = {};
    GLint m_blendSrcRgb = 0, m_blendDstRgb = 0, m_blendSrcAlpha = 0, m_blendDstAlpha = 0;
    GLint m_blendEquationRgb = 0, m_blendEquationAlpha = 0;
    GLfloat m_clearColor[4] = {};
    GLboolean m_colorMask[4] = {};
    GLboolean m_blend = 0, m_scissor = 0, m_depth = 0, m_cull = 0, m_stencil = 0;
    GLint m_attribEnabled[3] = {};
};

} // namespace engine::gl
