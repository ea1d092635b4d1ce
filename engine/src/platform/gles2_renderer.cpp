/*
 * Draws textured quads with one GL program and reads the results back. A Gles2Renderer collects
 * quads that share a texture and a blend function and sends them as one draw call when either
 * changes, the batch fills up, or the clip or output changes. Renderers share a Device, whose
 * prepared flag says the common GL state is set and whose bound pointer names the renderer whose
 * framebuffer, viewport and scissor are current. Textures and targets register with the Device, so
 * that they can drop their names with a lost context and be rebuilt after create().
 */
#include "platform/gles2_renderer.h"

#include "engine/asset_reader.h"
#include "engine/file_fault.h"
#include "engine/log.h"
#include "platform/picture_source.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>

namespace engine::gl {
namespace {

// Fixed attribute slots: create() ties the shader's names to them, prepare() enables them, and
// SavedState saves the enabled flags of slots 0 to 2. Changing them means changing all three.
constexpr GLuint kPosition = 0, kUv = 1, kColor = 2;
// Sixteen thousand vertices: every index fits in 16 bits, which GL ES 2 requires.
constexpr int kMaxQuads = 4096;
constexpr GLuint64 kFenceTimeout = 2'000'000'000; // nanoseconds; a driver stuck longer is not waited for

// Positions arrive in clip space already, as drawQuads() converts them, so there is no matrix to
// set.
constexpr const char* kVertexShader = R"(#version 100
attribute vec2 a_position;
attribute vec2 a_uv;
attribute vec4 a_color;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position, 0.0, 1.0);
}
)";

// Quads without a picture sample the white texture, which leaves the vertex colour as it is.
constexpr const char* kFragmentShader = R"(#version 100
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_uv) * v_color;
}
)";

GLuint compile(Functions& gl, GLenum kind, const char* source) {
    GLuint shader = gl.CreateShader(kind);
    gl.ShaderSource(shader, 1, &source, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    // On failure the shader is deleted and 0 returned, so the caller has nothing to clean up for
    // it.
    if (!ok) {
        char text[512] = {};
        gl.GetShaderInfoLog(shader, sizeof text, nullptr, text);
        log("renderer: cannot compile the %s shader: %s", kind == GL_VERTEX_SHADER ? "vertex" : "fragment", text);
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

// Makes `name` hold `picture` (a new name when it has none), linear and clamped: most of the game's
// pictures are not powers of two, which GL ES 2 allows only without mipmaps and repeat.
void uploadTexture(Functions& gl, GLuint& name, int width, int height, const void* rgba) {
    // The binding of the active unit is put back at the end, so an upload in the middle of a frame
    // does not disturb what was bound.
    GLint before = 0;
    gl.GetIntegerv(GL_TEXTURE_BINDING_2D, &before);
    if (!name) gl.GenTextures(1, &name);
    gl.BindTexture(GL_TEXTURE_2D, name);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A null rgba reserves storage with undefined contents; render targets start this way and are
    // cleared in begin().
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    gl.BindTexture(GL_TEXTURE_2D, static_cast<GLuint>(before));
}

Image flippedRows(Image image) {
    const size_t row = static_cast<size_t>(image.width) * 4;
    std::vector<std::uint8_t> swap(row);
    // Swaps rows from the outside in. With 5 rows, 0 and 4 change places, then 1 and 3, and row 2
    // stays.
    for (int y = 0; y < image.height / 2; ++y) {
        std::uint8_t* a = &image.rgba[static_cast<size_t>(y) * row];
        std::uint8_t* b = &image.rgba[static_cast<size_t>(image.height - 1 - y) * row];
        std::copy(a, a + row, swap.data());
        std::copy(b, b + row, a);
        std::copy(swap.data(), swap.data() + row, b);
    }
    return image;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The shared objects

bool Device::create() {
    GLuint vs = compile(gl, GL_VERTEX_SHADER, kVertexShader);
    // Not compiled when the vertex shader failed, so a zero fs stands for either failure.
    GLuint fs = vs ? compile(gl, GL_FRAGMENT_SHADER, kFragmentShader) : 0;
    if (!fs) {
        if (vs) gl.DeleteShader(vs);
        return false;
    }
    program = gl.CreateProgram();
    gl.AttachShader(program, vs);
    gl.AttachShader(program, fs);
    // Attribute slots take effect at linking, so they have to be set before LinkProgram.
    gl.BindAttribLocation(program, kPosition, "a_position");
    gl.BindAttribLocation(program, kUv, "a_uv");
    gl.BindAttribLocation(program, kColor, "a_color");
    gl.LinkProgram(program);
    // GL keeps a deleted shader while it is attached, so the program still holds both and they go
    // with it.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint linked = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char text[512] = {};
        gl.GetProgramInfoLog(program, sizeof text, nullptr, text);
        log("renderer: cannot link the program: %s", text);
        gl.DeleteProgram(program);
        program = 0;
        return false;
    }
    GLint textureUniform = gl.GetUniformLocation(program, "u_texture");
    GLint programBefore = 0;
    // Uniform1i writes to the current program, so ours is made current briefly and the earlier one
    // put back. The sampler reads unit 0, the one prepare() activates.
    gl.GetIntegerv(GL_CURRENT_PROGRAM, &programBefore);
    gl.UseProgram(program);
    gl.Uniform1i(textureUniform, 0);
    gl.UseProgram(static_cast<GLuint>(programBefore));

    // The index buffer never changes: two triangles per quad over its four corners.
    std::vector<GLushort> indices(static_cast<size_t>(kMaxQuads) * 6);
    for (int q = 0; q < kMaxQuads; ++q) {
        // Quad 1 starts at vertex 4 and gets the indices 4, 5, 6 and 4, 6, 7. The last quad, 4095,
        // ends at index 16383.
        const GLushort b = static_cast<GLushort>(q * 4);
        const GLushort quad[6] = {b, static_cast<GLushort>(b + 1), static_cast<GLushort>(b + 2),
                                  b, static_cast<GLushort>(b + 2), static_cast<GLushort>(b + 3)};
        std::copy(quad, quad + 6, &indices[static_cast<size_t>(q) * 6]);
    }
    GLint arrayBefore = 0, elementBefore = 0, vertexArrayBefore = 0;
    gl.GetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBefore);
    if (gl.hasVertexArrays()) {
        // Where there are vertex arrays the index binding lives in one: ours, so the host's is untouched.
        gl.GetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArrayBefore);
        gl.GenVertexArrays(1, &vertexArray);
        gl.BindVertexArray(vertexArray);
    }
    // Restored below only where there are no vertex arrays. With them, our own array is bound by
    // now and this is its binding, not the host's.
    gl.GetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBefore);
    gl.GenBuffers(1, &indexBuffer);
    gl.GenBuffers(1, &vertexBuffer);
    // With our vertex array bound, this binding is recorded in it.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                  GL_STATIC_DRAW);
    if (vertexArray) {
        gl.BindVertexArray(static_cast<GLuint>(vertexArrayBefore));
    } else {
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLuint>(elementBefore));
    }
    gl.BindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBefore));

    const std::uint8_t opaqueWhite[4] = {255, 255, 255, 255};
    uploadTexture(gl, white, 1, 1, opaqueWhite);
    // Set once everything exists. GlTexture::upload() and Gles2Renderer::flush() do nothing before
    // this, so textures are rebuilt after create() and not before.
    live = true;
    prepared = false;
    bound = nullptr;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Render targets

class GlTarget final : public RenderDevice::Target {
public:
    GlTarget(std::shared_ptr<Device> device, Gles2Renderer& frame, int w, int h)
        : m_device(std::move(device)), m_frame(frame), m_width(w), m_height(h),
          m_renderer(m_device, Size{float(w), float(h)}) {
        // The device holds plain pointers, through which release(), forget() and rebuildAll()
        // reach the target; the destructor has to take this one out again.
        m_device->targets.insert(this);
    }
    ~GlTarget() override {
        if (m_active) end();
        m_device->targets.erase(this);
        release();
    }

    /// Makes the texture and its framebuffer (again, empty, after a lost context).
    bool make() {
        Functions& gl = m_device->gl;
        // After forget() both names are 0, so new ones are generated here and below. Otherwise the
        // existing ones are used again.
        uploadTexture(gl, m_texture, m_width, m_height, nullptr);
        GLint before = 0;
        gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &before);
        if (!m_framebuffer) gl.GenFramebuffers(1, &m_framebuffer);
        gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);
        const bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(before));
        // The renderer must learn the framebuffer's name, which is a new one after a lost context.
        m_renderer.setOutput(m_framebuffer, m_width, m_height, m_points);
        return complete;
    }
    void release() {
        // Names are deleted only while their context lives; afterwards they are just dropped.
        if (m_device->live) {
            if (m_framebuffer) m_device->gl.DeleteFramebuffers(1, &m_framebuffer);
            if (m_texture) m_device->gl.DeleteTextures(1, &m_texture);
        }
        forget();
    }
    void forget() { m_framebuffer = m_texture = 0; }

    Renderer& begin(Size points, Color4B clear) override {
        // A begin() without an end() closes the earlier pass first, so its quads are drawn before
        // the output is set anew.
        if (m_active) end();
        m_frame.flush();
        m_points = points;
        m_renderer.setOutput(m_framebuffer, m_width, m_height, points);
        // Clear works on the bound framebuffer and inside the scissor, so the target has to be
        // bound first.
        m_renderer.bind();
        // Targets hold premultiplied colour, which is what "over" blending produces in them.
        const float a = clear.a / 255.0f;
        Functions& gl = m_device->gl;
        // A clear colour of 255, 128, 0 with alpha 128 becomes about 0.50, 0.25, 0 with alpha
        // 0.50.
        gl.ClearColor(clear.r / 255.0f * a, clear.g / 255.0f * a, clear.b / 255.0f * a, a);
        gl.Clear(GL_COLOR_BUFFER_BIT);
        m_renderer.beginFrame();
        m_active = true;
        return m_renderer;
    }

    void end() override {
        // Calling it twice is harmless; begin() and the destructor use it to close an open pass.
        if (!m_active) return;
        m_renderer.endFrame();
        m_active = false;
    }

    Image read() override {
        if (!m_device->live) return Image{};
        // Quads still in the batch would be absent from the picture.
        m_renderer.flush();
        return readPixels(*m_device, m_framebuffer, m_width, m_height, /*premultiplied=*/true);
    }

private:
    std::shared_ptr<Device> m_device;
    Gles2Renderer& m_frame;
    int m_width;
    int m_height;
    // One point per pixel until begin() gives another size. The initialiser reads the width and
    // height, so it has to stay below them.
    Size m_points{float(m_width), float(m_height)};
    Gles2Renderer m_renderer;
    GLuint m_texture = 0;
    GLuint m_framebuffer = 0;
    bool m_active = false;
};

std::unique_ptr<RenderDevice::Target> Gles2RenderDevice::createTarget(int pixelWidth, int pixelHeight) {
    // Null when there is no live context, for an empty size, or when the framebuffer is
    // incomplete.
    if (!m_device->live || pixelWidth <= 0 || pixelHeight <= 0) return nullptr;
    auto target = std::make_unique<GlTarget>(m_device, m_frame, pixelWidth, pixelHeight);
    if (!target->make()) {
        log("renderer: cannot make a %dx%d render target", pixelWidth, pixelHeight);
        return nullptr;
    }
    return target;
}

// ---------------------------------------------------------------------------------------------
// The device's life

void Device::release() {
    // Without a live context nothing is deleted and the names are just forgotten. The fence and
    // the vertex array are non-zero only where their functions were loaded, so those two calls
    // need no other check.
    if (live) {
        for (GlTexture* t : textures) {
            GLuint name = t->name();
            if (name) gl.DeleteTextures(1, &name);
        }
        for (GlTarget* t : targets) t->release();
        if (frameInFlight) gl.DeleteSync(frameInFlight);
        if (program) gl.DeleteProgram(program);
        if (vertexBuffer) gl.DeleteBuffers(1, &vertexBuffer);
        if (indexBuffer) gl.DeleteBuffers(1, &indexBuffer);
        if (white) gl.DeleteTextures(1, &white);
        if (vertexArray) gl.DeleteVertexArrays(1, &vertexArray);
    }
    forget();
}

void Device::forget() {
    // Makes no GL call, so it can run when the context is already gone. The textures and targets
    // stay registered for rebuildAll().
    for (GlTexture* t : textures) t->forget();
    for (GlTarget* t : targets) t->forget();
    frameInFlight = nullptr;
    program = vertexBuffer = indexBuffer = white = vertexArray = 0;
    live = false;
    prepared = false;
    bound = nullptr;
}

int Device::rebuildAll() {
    // Needs a successful create() before it. Only textures are counted; one whose picture is still
    // being decoded counts as rebuilt.
    int rebuilt = 0;
    for (GlTexture* t : textures) rebuilt += t->rebuild() ? 1 : 0;
    for (GlTarget* t : targets) (void)t->make(); // captures are drawn again when they are next used
    return rebuilt;
}

void Device::prepare() {
    // The common state is set once and trusted until the flag is cleared, which create(), forget()
    // and SavedState do. Other code that changes this state must clear it too, or the next batch
    // draws with the wrong settings.
    if (prepared) return;
    gl.UseProgram(program);
    if (vertexArray) gl.BindVertexArray(vertexArray);
    // VertexAttribPointer takes its data from the buffer bound here, so this comes before it. The
    // buffer also stays bound for the BufferData call in flush().
    gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    // 20 bytes per vertex, which must match GlVertex: position at 0, texture coordinates at 8,
    // colour at 16. The colour bytes are normalised, so 255 reaches the shader as 1.0.
    constexpr GLsizei kStride = sizeof(float) * 4 + 4;
    gl.EnableVertexAttribArray(kPosition);
    gl.EnableVertexAttribArray(kUv);
    gl.EnableVertexAttribArray(kColor);
    gl.VertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, kStride, nullptr);
    gl.VertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(sizeof(float) * 2));
    gl.VertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                           reinterpret_cast<const void*>(sizeof(float) * 4));
    gl.ActiveTexture(GL_TEXTURE0);
    gl.Enable(GL_BLEND);
    gl.BlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.Disable(GL_STENCIL_TEST);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    prepared = true;
}

void Device::throttle() {
    if (!live) return;
    if (!gl.hasFences()) {
        // No way to wait for one frame alone: wait for all of it rather than let frames pile up.
        gl.Finish();
        return;
    }
    // Each call waits for the fence of the call before: at the end of frame 5 it waits for frame
    // 4, while frame 5 may still be drawing. The first call has no fence to wait for and just
    // flushes.
    GLsync previous = frameInFlight;
    frameInFlight = gl.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (previous) {
        // The result is not looked at: after a time-out the old fence is deleted and the program
        // goes on.
        gl.ClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, kFenceTimeout);
        gl.DeleteSync(previous);
    } else {
        gl.Flush();
    }
}

void Device::uploadDecoded(double budgetMs) {
    if (!live || decoding.empty()) return;
    const auto start = std::chrono::steady_clock::now();
    // Collected first, because finishDecoding() erases the texture from decoding and would break a
    // loop over that set.
    std::vector<GlTexture*> done;
    for (GlTexture* t : decoding)
        if (t->isDecodingDone()) done.push_back(t);
    for (GlTexture* t : done) {
        // The time is checked after an upload, so at least one finished picture goes up per call
        // however small the budget; the rest wait for a later call.
        t->finishDecoding();
        if (std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() >= budgetMs)
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// Textures

GlTexture::GlTexture(std::shared_ptr<Device> device, int w, int h, std::string name)
    : Texture(w, h, std::move(name)), m_device(std::move(device)) {
    // A plain pointer that keeps nothing alive; the destructor removes it from the device's sets.
    m_device->textures.insert(this);
}

GlTexture::~GlTexture() {
    m_device->textures.erase(this);
    m_device->decoding.erase(this);
    // With the context gone the name means nothing, or may belong to another object in a new
    // context, so it is not deleted.
    if (m_name && m_device->live) m_device->gl.DeleteTextures(1, &m_name);
}

RefPtr<GlTexture> GlTexture::fromFile(std::shared_ptr<Device> device, const std::string& path,
                                      const std::string& name) {
    // A picture already pending for this path is used first, then one started from the file's
    // bytes. Both give a texture that knows its size at once and gets its pixels in
    // finishDecoding().
    std::shared_ptr<PendingPicture> pending = device->decoder->claim(path);
    if (!pending) {
        std::vector<std::uint8_t> bytes;
        if (!assetReader().read(path, bytes)) return nullptr;
        pending = device->decoder->start(bytes);
        if (!pending) {
            // A kind of file the workers do not read: decoded here.
            const Image picture = Image::decode(bytes);
            if (picture.empty()) return nullptr;
            RefPtr<GlTexture> t(new GlTexture(std::move(device), picture.width, picture.height, name));
            // Kept so that rebuild() has a source to load from after a lost context.
            t->m_source.path = path;
            return t->upload(picture) ? t : nullptr;
        }
    }
    // The device is copied here, not moved, as it is still needed to register the texture below.
    RefPtr<GlTexture> t(new GlTexture(device, pending->width(), pending->height(), name));
    t->m_source.path = path;
    t->m_pending = std::move(pending);
    device->decoding.insert(t.get());
    return t;
}

void* GlTexture::getHandle() const {
    // Drawn before its pixels came: this frame waits for them rather than show a hole.
    if (m_pending) const_cast<GlTexture*>(this)->finishDecoding();
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(m_name));
}

void GlTexture::finishDecoding() {
    if (!m_pending) return;
    const Image picture = m_pending->take();
    // Cleared before the upload, so a second call returns at once and rebuild() goes to the source
    // from now on.
    m_pending.reset();
    m_device->decoding.erase(this);
    if (picture.empty())
        logFileFault("texture", m_source.path, "its pixels cannot be decoded");
    else
        (void)upload(picture);
}

RefPtr<GlTexture> GlTexture::fromImage(std::shared_ptr<Device> device, Image image, const std::string& name) {
    if (image.empty()) return nullptr;
    RefPtr<GlTexture> t(new GlTexture(std::move(device), image.width, image.height, name));
    // The first upload goes through rebuild() as well, so it takes the same way as one after a
    // lost context.
    t->m_source.pixels = std::move(image);
    return t->rebuild() ? t : nullptr;
}

bool GlTexture::upload(const Image& picture) {
    // Pixels that come while there is no context are dropped here; rebuild() turns to m_source
    // later.
    if (!m_device->live) return false;
    uploadTexture(m_device->gl, m_name, picture.width, picture.height, picture.rgba.data());
    return m_name != 0;
}

bool GlTexture::rebuild() {
    if (m_pending) return true; // its pixels go to the context they find when they come
    return m_source.reload([this](const Image& picture) { return upload(picture); });
}

RefPtr<Texture> GlTextureLoader::load(const std::string& path) {
    // Silent on failure: the cache writes the one line that names the file.
    return GlTexture::fromFile(m_device, path, path);
}

RefPtr<Texture> GlTextureLoader::loadFromMemory(std::span<const std::uint8_t> bytes, const std::string& name) {
    // Kept as pixels, so a lost context can rebuild it without the bytes.
    return GlTexture::fromImage(m_device, Image::decode(bytes), name);
}

RefPtr<Texture> GlTextureLoader::loadFromImage(const Image& image, const std::string& name) {
    // The image is copied, so the texture keeps its own pixels whatever the caller does with
    // theirs.
    return GlTexture::fromImage(m_device, image, name);
}

// ---------------------------------------------------------------------------------------------
// Renderer

Gles2Renderer::Gles2Renderer(std::shared_ptr<Device> device, Size points)
    : m_device(std::move(device)), m_points(points) {
    m_vertices.reserve(4 * 1024);
}

void Gles2Renderer::setOutput(GLuint framebuffer, int pixelWidth, int pixelHeight, Size points) {
    // What is batched belongs to the old output, so it is drawn before the framebuffer and scale
    // change.
    flush();
    m_framebuffer = framebuffer;
    m_outWidth = pixelWidth;
    m_outHeight = pixelHeight;
    m_points = points;
    // Pixels per point: 1920 pixels over 960 points give 2. An empty size gives 1 instead of
    // dividing by zero.
    m_scaleX = points.width > 0 ? float(pixelWidth) / points.width : 1.0f;
    m_scaleY = points.height > 0 ? float(pixelHeight) / points.height : 1.0f;
    // Makes the next bind() set the new framebuffer and viewport, which it would skip for a
    // renderer still marked as bound.
    if (m_device->bound == this) m_device->bound = nullptr;
}

void Gles2Renderer::bind() {
    m_device->prepare();
    // Several renderers share one context, so the framebuffer, viewport and scissor are set again
    // only when another one was bound or the mark was cleared.
    if (m_device->bound == this) return;
    Functions& gl = m_device->gl;
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    gl.Viewport(0, 0, m_outWidth, m_outHeight);
    m_device->bound = this;
    applyClip();
}

void Gles2Renderer::applyClip() {
    Functions& gl = m_device->gl;
    if (m_clips.empty()) {
        gl.Disable(GL_SCISSOR_TEST);
        return;
    }
    // The top of the stack is already cut to the clips below it, so it alone is enough.
    const Scissor& c = m_clips.back();
    gl.Enable(GL_SCISSOR_TEST);
    gl.Scissor(c.x, c.y, c.w, c.h);
}

void Gles2Renderer::beginFrame() {
    ++m_framesBegun;
    // Quads left from before are drawn under their own clips, and before the counters are reset
    // below.
    flush();
    m_clips.clear();
    // When another renderer is bound, the scissor is left to bind(), which applies the clips
    // itself. The clips have to go before the Clear below, since the scissor limits it.
    if (m_device->bound == this) applyClip();
    if (m_clearOnBegin && m_device->live) {
        bind();
        m_device->gl.ClearColor(0, 0, 0, 1);
        m_device->gl.Clear(GL_COLOR_BUFFER_BIT);
    }
    m_drawCalls = 0;
    m_quads = 0;
}

void Gles2Renderer::endFrame() {
    flush();
    m_clips.clear();
    if (m_device->bound == this) applyClip();
}

void Gles2Renderer::drawQuads(const Texture* texture, std::span<const Vertex> vertices, BlendFunc blend) {
    GLuint name = 0;
    if (texture) {
        // May finish a pending decode and upload it on the spot.
        name = static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(texture->getHandle()));
        if (!name) return; // the empty picture draws nothing
    }
    // An empty clip hides everything, so nothing is batched and no draw call is spent.
    if (!m_clips.empty() && (m_clips.back().w == 0 || m_clips.back().h == 0)) return;
    // Order is kept, so only neighbours share a batch: pictures A, A, B, A take three draw calls.
    if (name != m_batchTexture || !(blend == m_batchBlend)) {
        flush();
        m_batchTexture = name;
        m_batchBlend = blend;
    }
    // Four vertices make a quad and a remainder is ignored: 10 vertices draw 2 quads.
    const size_t quads = vertices.size() / 4;
    // Turns points into clip space. With a width of 960, x = 0 becomes -1, 480 becomes 0 and 960
    // becomes 1; y grows upwards in both, so it is not flipped.
    const float sx = 2.0f / m_points.width, sy = 2.0f / m_points.height;
    for (size_t q = 0; q < quads; ++q) {
        // The index buffer covers kMaxQuads quads, so a full batch is drawn before another is
        // added. Texture and blend stay set, and the next batch carries on with them.
        if (m_vertices.size() >= static_cast<size_t>(kMaxQuads) * 4) flush();
        for (size_t k = 0; k < 4; ++k) {
            const Vertex& v = vertices[q * 4 + k];
            m_vertices.push_back(GlVertex{v.position.x * sx - 1.0f, v.position.y * sy - 1.0f, v.u, v.v, v.color.r,
                                          v.color.g, v.color.b, v.color.a});
        }
    }
    m_quads += static_cast<int>(quads);
}

void Gles2Renderer::flush() {
    if (m_vertices.empty()) return;
    // Without a context the quads are dropped, so they neither pile up nor appear after a rebuild.
    if (!m_device->live) {
        m_vertices.clear();
        return;
    }
    // The clip is applied here too, which is why the clip methods flush before they change the
    // stack.
    bind();
    Functions& gl = m_device->gl;
    gl.BindTexture(GL_TEXTURE_2D, m_batchTexture ? m_batchTexture : m_device->white);
    // Colour as the blend function says; alpha always composes "over", so targets keep their coverage.
    gl.BlendFuncSeparate(m_batchBlend.src, m_batchBlend.dst, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Replaces the whole store instead of writing into it, so the driver can supply fresh memory
    // while the GPU still reads the last batch.
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(GlVertex)), m_vertices.data(),
                  GL_STREAM_DRAW);
    // Six indices for every four vertices: 40 vertices are 10 quads and 60 indices.
    gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_vertices.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    ++m_drawCalls;
    m_vertices.clear();
}

void Gles2Renderer::pushClip(const Rect& windowRect) {
    // Quads batched so far belong under the old clip.
    flush();
    // Rounded as window pixels from the top, like the other renderer, then turned to GL's bottom-left origin.
    const float top = m_points.height;
    // Edges are rounded, not sizes, so clips that touch in points also touch in pixels: 0 to 10.4
    // and 10.4 to 20.8 become 0 to 10 and 10 to 21.
    const int x0 = static_cast<int>(std::lround(windowRect.minX() * m_scaleX));
    const int x1 = static_cast<int>(std::lround(windowRect.maxX() * m_scaleX));
    const int y0 = static_cast<int>(std::lround((top - windowRect.maxY()) * m_scaleY));
    const int y1 = static_cast<int>(std::lround((top - windowRect.minY()) * m_scaleY));
    // With 640 points on 1280 pixels, a clip from y 100 to 200 has y0 = 880 and y1 = 1080 from the
    // top, so GL gets y = 200 and a height of 200.
    Scissor rect{x0, m_outHeight - y1, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (!m_clips.empty()) {
        const Scissor& b = m_clips.back();
        // A nested clip can only shrink the one around it. Clips that do not meet, such as x 0 to
        // 100 and 150 to 200, get width 0, and drawQuads() then skips its work.
        const int ix0 = std::max(rect.x, b.x), iy0 = std::max(rect.y, b.y);
        const int ix1 = std::min(rect.x + rect.w, b.x + b.w), iy1 = std::min(rect.y + rect.h, b.y + b.h);
        rect = Scissor{ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
    }
    m_clips.push_back(rect);
    if (m_device->bound == this) applyClip();
}

void Gles2Renderer::popClip() {
    flush();
    // Popping an empty stack does nothing; once the last clip goes, the whole output is drawn to
    // again.
    if (!m_clips.empty()) m_clips.pop_back();
    if (m_device->bound == this) applyClip();
}

// ---------------------------------------------------------------------------------------------
// Read-back and the host's state

Image readPixels(Device& device, GLuint framebuffer, int width, int height, bool premultiplied) {
    if (!device.live || width <= 0 || height <= 0) return Image{};
    Functions& gl = device.gl;
    GLint before = 0;
    // Put back after the read, so the renderer marked as bound still has its framebuffer. Callers
    // flush their renderer first, as batched quads are not in the framebuffer yet.
    gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &before);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    Image image{width, height, std::vector<std::uint8_t>(static_cast<size_t>(width) * height * 4)};
    gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(before));
    image = flippedRows(std::move(image)); // GL reads the bottom row first
    // Targets hold colour multiplied by alpha; this turns it back into straight colour for the
    // Image.
    if (premultiplied) unpremultiply(image);
    return image;
}

SavedState::SavedState(Device& device) : m_device(device) {
    Functions& gl = device.gl;
    gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &m_framebuffer);
    gl.GetIntegerv(GL_CURRENT_PROGRAM, &m_program);
    gl.GetIntegerv(GL_ARRAY_BUFFER_BINDING, &m_arrayBuffer);
    if (gl.hasVertexArrays()) gl.GetIntegerv(GL_VERTEX_ARRAY_BINDING, &m_vertexArray);
    gl.GetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &m_elementBuffer);
    gl.GetIntegerv(GL_ACTIVE_TEXTURE, &m_activeTexture);
    // The texture binding belongs to a unit, and the renderer draws with unit 0. The active unit
    // is read first, since this line changes it.
    gl.ActiveTexture(GL_TEXTURE0);
    gl.GetIntegerv(GL_TEXTURE_BINDING_2D, &m_texture);
    gl.GetIntegerv(GL_VIEWPORT, m_viewport);
    gl.GetIntegerv(GL_SCISSOR_BOX, m_scissorBox);
    gl.GetIntegerv(GL_BLEND_SRC_RGB, &m_blendSrcRgb);
    gl.GetIntegerv(GL_BLEND_DST_RGB, &m_blendDstRgb);
    gl.GetIntegerv(GL_BLEND_SRC_ALPHA, &m_blendSrcAlpha);
    gl.GetIntegerv(GL_BLEND_DST_ALPHA, &m_blendDstAlpha);
    gl.GetIntegerv(GL_BLEND_EQUATION_RGB, &m_blendEquationRgb);
    gl.GetIntegerv(GL_BLEND_EQUATION_ALPHA, &m_blendEquationAlpha);
    gl.GetFloatv(GL_COLOR_CLEAR_VALUE, m_clearColor);
    gl.GetBooleanv(GL_COLOR_WRITEMASK, m_colorMask);
    m_blend = gl.IsEnabled(GL_BLEND);
    m_scissor = gl.IsEnabled(GL_SCISSOR_TEST);
    m_depth = gl.IsEnabled(GL_DEPTH_TEST);
    m_cull = gl.IsEnabled(GL_CULL_FACE);
    m_stencil = gl.IsEnabled(GL_STENCIL_TEST);
    for (GLuint i = 0; i < 3; ++i) gl.GetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &m_attribEnabled[i]);
    // The host may have changed anything since the last frame, so the first bind() has to set all
    // the state again.
    device.prepared = false;
    device.bound = nullptr;
}

SavedState::~SavedState() {
    Functions& gl = m_device.gl;
    const auto setEnabled = [&gl](GLenum cap, GLboolean on) { on ? gl.Enable(cap) : gl.Disable(cap); };
    gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_framebuffer));
    gl.UseProgram(static_cast<GLuint>(m_program));
    // Comes before the element buffer and the attribute flags, which belong to the bound vertex
    // array; the other way round they would be written into ours.
    if (gl.hasVertexArrays()) gl.BindVertexArray(static_cast<GLuint>(m_vertexArray));
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLuint>(m_elementBuffer));
    gl.BindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(m_arrayBuffer));
    for (GLuint i = 0; i < 3; ++i) m_attribEnabled[i] ? gl.EnableVertexAttribArray(i) : gl.DisableVertexAttribArray(i);
    // Unit 0 gets its texture back first, and then the host's active unit is chosen again.
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_texture));
    gl.ActiveTexture(static_cast<GLenum>(m_activeTexture));
    gl.Viewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]);
    gl.Scissor(m_scissorBox[0], m_scissorBox[1], m_scissorBox[2], m_scissorBox[3]);
    gl.BlendFuncSeparate(static_cast<GLenum>(m_blendSrcRgb), static_cast<GLenum>(m_blendDstRgb),
                         static_cast<GLenum>(m_blendSrcAlpha), static_cast<GLenum>(m_blendDstAlpha));
    gl.BlendEquationSeparate(static_cast<GLenum>(m_blendEquationRgb), static_cast<GLenum>(m_blendEquationAlpha));
    gl.ClearColor(m_clearColor[0], m_clearColor[1], m_clearColor[2], m_clearColor[3]);
    gl.ColorMask(m_colorMask[0], m_colorMask[1], m_colorMask[2], m_colorMask[3]);
    setEnabled(GL_BLEND, m_blend);
    setEnabled(GL_SCISSOR_TEST, m_scissor);
    setEnabled(GL_DEPTH_TEST, m_depth);
    setEnabled(GL_CULL_FACE, m_cull);
    setEnabled(GL_STENCIL_TEST, m_stencil);
    // The context now holds the host's state, so ours no longer counts as set.
    m_device.prepared = false;
    m_device.bound = nullptr;
}

} // namespace engine::gl
