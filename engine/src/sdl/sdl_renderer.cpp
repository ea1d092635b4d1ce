/*
 * Draws textured and coloured quads through SDL_RenderGeometry, and keeps the textures and
 * off-screen targets this needs. drawQuads converts points with y up into pixels with y down and
 * gathers quads while texture and blend mode stay the same; flush() sends the batch to SDL. SDL's
 * clip and render target are shared state that applies when a batch is sent, so code that changes
 * them flushes first. An SdlTarget has a renderer of its own, and puts the previous target and the
 * frame's clip back when it ends.
 */
#include "sdl_renderer.h"

#include "engine/log.h"
#include "platform/picture_source.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::sdl {

// ---------------------------------------------------------------------------------------------
// Textures

SdlTexture::SdlTexture(std::shared_ptr<Device> device, int w, int h, std::string name)
    : Texture(w, h, std::move(name)), m_device(std::move(device)) {
    // Registered so the backend can reach each live texture, to rebuild it or to make it forget
    // its handle. The destructor takes it out again.
    m_device->textures.insert(this);
}

SdlTexture::~SdlTexture() {
    m_device->textures.erase(this);
    // SDL_DestroyRenderer frees its textures as well, so once the renderer is gone there is
    // nothing left to destroy.
    if (m_texture && m_device->renderer) SDL_DestroyTexture(m_texture);
}

RefPtr<SdlTexture> SdlTexture::fromFile(std::shared_ptr<Device> device, const std::string& path,
                                        const std::string& name) {
    const Image picture = readPicture(path);
    if (picture.empty()) return nullptr;
    RefPtr<SdlTexture> t(new SdlTexture(std::move(device), picture.width, picture.height, name));
    // The path is kept as the source for a later rebuild(), while the picture just read is
    // uploaded directly to avoid reading it twice.
    t->m_source.path = path;
    return t->upload(picture) ? t : nullptr;
}

RefPtr<SdlTexture> SdlTexture::fromImage(std::shared_ptr<Device> device, Image image, const std::string& name) {
    if (image.empty()) return nullptr;
    RefPtr<SdlTexture> t(new SdlTexture(std::move(device), image.width, image.height, name));
    t->m_source.pixels = std::move(image);
    // The first upload takes the same route as a later rebuild, from the pixels now held in
    // m_source.
    return t->rebuild() ? t : nullptr;
}

// Replaces the SDL texture with one made from `picture`. The old one is destroyed first, so after
// a failed creation the handle is null rather than stale.
bool SdlTexture::upload(const Image& picture) {
    if (!m_device->renderer) return false;
    if (m_texture) SDL_DestroyTexture(m_texture);
    m_texture = SDL_CreateTexture(m_device->renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, picture.width,
                                  picture.height);
    if (!m_texture) return false;
    // Image rows are packed, so the pitch is exactly width * 4.
    SDL_UpdateTexture(m_texture, nullptr, picture.rgba.data(), picture.width * 4);
    SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(m_texture, SDL_ScaleModeLinear);
    return true;
}

bool SdlTexture::rebuild() {
    // m_source supplies the picture and upload() receives it through the callback.
    return m_source.reload([this](const Image& picture) { return upload(picture); });
}

RefPtr<Texture> SdlTextureLoader::load(const std::string& path) {
    // Silent on failure: the cache writes the one line that names the file.
    return SdlTexture::fromFile(m_device, path, path);
}

// Bytes that cannot be decoded become an empty Image, which fromImage turns into null.
RefPtr<Texture> SdlTextureLoader::loadFromMemory(std::span<const std::uint8_t> bytes, const std::string& name) {
    // Kept as pixels, so a lost device can rebuild it without the bytes.
    return SdlTexture::fromImage(m_device, Image::decode(bytes), name);
}

RefPtr<Texture> SdlTextureLoader::loadFromImage(const Image& image, const std::string& name) {
    return SdlTexture::fromImage(m_device, image, name);
}

// ---------------------------------------------------------------------------------------------
// Renderer

namespace {

SDL_BlendFactor factor(std::uint32_t gl) {
    switch (gl) {
    case BlendFunc::kZero: return SDL_BLENDFACTOR_ZERO;
    case BlendFunc::kOne: return SDL_BLENDFACTOR_ONE;
    case BlendFunc::kSrcColor: return SDL_BLENDFACTOR_SRC_COLOR;
    case BlendFunc::kOneMinusSrcColor: return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
    case BlendFunc::kSrcAlpha: return SDL_BLENDFACTOR_SRC_ALPHA;
    case BlendFunc::kOneMinusSrcAlpha: return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
    case BlendFunc::kDstAlpha: return SDL_BLENDFACTOR_DST_ALPHA;
    case BlendFunc::kOneMinusDstAlpha: return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
    case BlendFunc::kDstColor: return SDL_BLENDFACTOR_DST_COLOR;
    case BlendFunc::kOneMinusDstColor: return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
    // A factor outside the list falls back to ONE, so the batch is still drawn.
    default: return SDL_BLENDFACTOR_ONE;
    }
}

// Overlap of two rectangles, with the size held at 0 when they do not meet: x 0..10 against x
// 20..30 gives x0 = 20, x1 = 10 and width 0 instead of -10. Intersecting such a result again keeps
// it empty, so clips nested in an empty one are empty too.
SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

} // namespace

SDL_BlendMode SdlRenderer::toSdl(BlendFunc blend) {
    // The common pairs map to SDL's built-in modes, which the software renderer also supports; the
    // rest need a composed mode that a driver may refuse.
    if (blend == BlendFunc::alpha()) return SDL_BLENDMODE_BLEND;
    if (blend == BlendFunc::additive()) return SDL_BLENDMODE_ADD;
    if (blend == BlendFunc{BlendFunc::kOne, BlendFunc::kZero}) return SDL_BLENDMODE_NONE;
    // The alpha channel always composes "over", so render targets keep a usable coverage.
    return SDL_ComposeCustomBlendMode(factor(blend.src), factor(blend.dst), SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

SdlRenderer::SdlRenderer(std::shared_ptr<Device> device, Size points) : m_device(std::move(device)), m_points(points) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(m_device->renderer, &info) == 0 && info.name)
        m_software = std::string(info.name) == "software";
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_device->renderer, &w, &h);
    setOutput(w, h, points);
    // Room for 1024 quads, at four vertices and six indices each, before the buffers have to grow.
    m_vertices.reserve(4 * 1024);
    m_indices.reserve(6 * 1024);
}

void SdlRenderer::setOutput(int pixelWidth, int pixelHeight, Size points) {
    // Queued quads were already scaled for the old output, so they are drawn before it changes.
    flush();
    m_outWidth = pixelWidth;
    m_outHeight = pixelHeight;
    m_points = points;
    // Pixels per point: 1920 pixels across 960 points gives 2. A size of zero points falls back to
    // 1 instead of dividing by zero.
    m_scaleX = points.width > 0 ? float(pixelWidth) / points.width : 1.0f;
    m_scaleY = points.height > 0 ? float(pixelHeight) / points.height : 1.0f;
}

void SdlRenderer::beginFrame() {
    ++m_framesBegun;
    if (m_clearOnBegin) {
        // Leftover quads go out before the clear, which then covers them.
        flush();
        SDL_RenderSetClipRect(m_device->renderer, nullptr);
        SDL_SetRenderDrawColor(m_device->renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_device->renderer);
    }
    // Reset after the flush above, so leftovers do not count towards the new frame.
    m_drawCalls = 0;
    m_quads = 0;
    m_clips.clear();
    applyClip();
}

void SdlRenderer::endFrame() {
    // The last batch goes out while its clip is still set. Dropping the stack afterwards means a
    // push without its pop does not reach the next frame.
    flush();
    m_clips.clear();
    applyClip();
}

void SdlRenderer::drawQuads(const Texture* texture, std::span<const Vertex> vertices, BlendFunc blend) {
    SDL_Texture* sdlTexture = nullptr;
    // A null `texture` means plain coloured quads, whereas a texture without an SDL handle skips
    // the call altogether.
    if (texture) {
        sdlTexture = static_cast<SDL_Texture*>(texture->getHandle());
        if (!sdlTexture) return; // the empty picture draws nothing
    }
    // applyClip() lifts SDL's clip when the current one is empty, so this test is what keeps such
    // quads off the screen.
    if (!m_clips.empty() && (m_clips.back().w == 0 || m_clips.back().h == 0)) return;
    // One batch has a single texture and blend mode, so a change of either sends the old batch
    // first. Drawing order is kept because quads are never regrouped.
    if (sdlTexture != m_batchTexture || !(blend == m_batchBlend)) {
        flush();
        m_batchTexture = sdlTexture;
        m_batchBlend = blend;
    }
    // Four vertices make a quad and an incomplete one at the end is dropped: 10 vertices give 2
    // quads.
    const size_t quads = vertices.size() / 4;
    const float top = m_points.height;
    for (size_t q = 0; q < quads; ++q) {
        const int base = static_cast<int>(m_vertices.size());
        for (size_t k = 0; k < 4; ++k) {
            const Vertex& v = vertices[q * 4 + k];
            SDL_Vertex out;
            // Points count upwards from the bottom and pixels downwards from the top. With a
            // height of 640 points and a scale of 2, y = 600 lands on pixel row (640 - 600) * 2 =
            // 80.
            out.position = SDL_FPoint{v.position.x * m_scaleX, (top - v.position.y) * m_scaleY};
            out.color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
            out.tex_coord = SDL_FPoint{v.u, v.v};
            m_vertices.push_back(out);
        }
        if (m_software) {
            // SDL's software renderer blits two triangles that form an upright rectangle as a
            // stretched picture, which cannot show a quarter turn (it comes out mirrored). A
            // hundredth of a pixel off upright takes the triangle path, which maps it right.
            SDL_Vertex* q4 = &m_vertices[static_cast<size_t>(base)];
            // A first edge within half a pixel of vertical picks out the quads to nudge. Only
            // corner 2 moves, which is enough to spoil the exact rectangle.
            if (std::fabs(q4[0].position.x - q4[1].position.x) < 0.5f) q4[2].position.x += 0.01f;
        }
        // Two triangles sharing the diagonal from corner 0 to corner 2: with base 4 the indices
        // are 4, 5, 6 and 4, 6, 7. This relies on the corners being listed in order around the
        // quad.
        const int quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
        m_indices.insert(m_indices.end(), quad, quad + 6);
    }
    m_quads += static_cast<int>(quads);
}

// Sends the queued quads as one draw call under the clip and target SDL has at that moment. With
// nothing queued it returns at once, so callers may flush freely before any change of state. The
// batch's texture and blend mode stay set, and later quads that match them can simply be added.
void SdlRenderer::flush() {
    if (m_indices.empty()) return;
    SDL_Renderer* r = m_device->renderer;
    const SDL_BlendMode mode = toSdl(m_batchBlend);
    // SDL takes the blend mode from the texture for textured geometry and from the renderer's draw
    // state for plain colour.
    int set = m_batchTexture ? SDL_SetTextureBlendMode(m_batchTexture, mode) : SDL_SetRenderDrawBlendMode(r, mode);
    if (set != 0) {
        // The software renderer knows only SDL's fixed modes: draw with alpha rather than nothing.
        if (!m_customBlendRefused) log("renderer: blend mode refused (%s); using alpha blending", SDL_GetError());
        // Limits the log to the first refusal; later batches still try their own mode before
        // falling back.
        m_customBlendRefused = true;
        if (m_batchTexture)
            SDL_SetTextureBlendMode(m_batchTexture, SDL_BLENDMODE_BLEND);
        else
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(r, m_batchTexture, m_vertices.data(), static_cast<int>(m_vertices.size()), m_indices.data(),
                       static_cast<int>(m_indices.size()));
    // Puts back the mode upload() gave the texture, so a batch's blend does not stay on it.
    if (m_batchTexture) SDL_SetTextureBlendMode(m_batchTexture, SDL_BLENDMODE_BLEND);
    ++m_drawCalls;
    m_vertices.clear();
    m_indices.clear();
}

void SdlRenderer::pushClip(const Rect& windowRect) {
    // The batch so far belongs to the old clip and must be drawn under it.
    flush();
    const float top = m_points.height;
    // Edges are rounded rather than sizes, so neighbouring clips meet without a gap. At scale 1, x
    // from 10.3 to 20.6 becomes 10..21, and a neighbour starting at 20.6 also starts at 21; a
    // rounded width of 10 would have ended at 20.
    const int x0 = static_cast<int>(std::lround(windowRect.minX() * m_scaleX));
    const int x1 = static_cast<int>(std::lround(windowRect.maxX() * m_scaleX));
    // The y axis flips, so the upper edge comes from maxY: with a height of 640 and scale 1, y
    // from 100 to 200 becomes rows 440 to 540.
    const int y0 = static_cast<int>(std::lround((top - windowRect.maxY()) * m_scaleY));
    const int y1 = static_cast<int>(std::lround((top - windowRect.minY()) * m_scaleY));
    SDL_Rect rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    // The stack holds clips already cut to those around them, so the top entry alone is the full
    // answer and popClip() only has to go back to the one below.
    if (!m_clips.empty()) rect = intersect(rect, m_clips.back());
    m_clips.push_back(rect);
    applyClip();
}

void SdlRenderer::popClip() {
    flush();
    // A pop with no matching push changes nothing.
    if (!m_clips.empty()) m_clips.pop_back();
    applyClip();
}

// Sends the top of the clip stack to SDL. SdlTarget and the backend call it too, after changing
// render target or rebuilding textures, because SDL's clip may then no longer match the stack. It
// does not flush, so callers do that first where quads are queued.
void SdlRenderer::applyClip() {
    if (m_clips.empty() || m_clips.back().w == 0 || m_clips.back().h == 0) {
        SDL_RenderSetClipRect(m_device->renderer, nullptr); // an empty clip draws nothing anyway
    } else {
        SDL_RenderSetClipRect(m_device->renderer, &m_clips.back());
    }
}

// ---------------------------------------------------------------------------------------------
// Render targets and read-back

Image readPixels(SDL_Renderer* renderer, int width, int height, bool premultiplied) {
    // Reads whatever render target is current, so callers flush and select the target beforehand.
    // SDL is given no rectangle and fills in the whole area, so width and height must be those of
    // the target or the buffer will not fit.
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<size_t>(width) * height * 4);
    // ABGR8888 is R, G, B, A in memory on little-endian machines; SDL returns the top row first.
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, image.rgba.data(), width * 4) != 0) {
        log("renderer: cannot read pixels: %s", SDL_GetError());
        return Image{};
    }
    // Image holds straight alpha, so colour that was multiplied by its alpha is divided back.
    if (premultiplied) unpremultiply(image);
    return image;
}

namespace {

// An off-screen texture that can be drawn into between begin() and end(). It owns the texture, and
// drawing goes through its own m_renderer, so the frame's batch, clips and counters stay separate.
// m_frame is held by reference and must still exist whenever begin(), end() or read() uses it.
class SdlTarget final : public RenderDevice::Target {
public:
    SdlTarget(std::shared_ptr<Device> device, SdlRenderer& frame, SDL_Texture* texture, int w, int h)
        : m_device(std::move(device)), m_frame(frame), m_texture(texture), m_width(w), m_height(h),
          m_renderer(m_device, Size{float(w), float(h)}) {}

    ~SdlTarget() override {
        if (m_active) end();
        // With the renderer gone the texture went with it, so the destroy is skipped.
        if (m_device->renderer) SDL_DestroyTexture(m_texture);
    }

    Renderer& begin(Size points, Color4B clear) override {
        if (m_active) end();
        // Quads the frame has queued must be drawn before the switch, or they would end up in this
        // texture.
        m_frame.flush();
        SDL_Renderer* r = m_device->renderer;
        // Remembered so that end() can return to it.
        m_previous = SDL_GetRenderTarget(r);
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderTarget(r, m_texture);
        // Targets hold premultiplied colour, which is what "over" blending produces in them.
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        // The clear colour is multiplied by its alpha to match: 200, 100, 0 at alpha 128 is stored
        // as 100, 50, 0, 128.
        SDL_SetRenderDrawColor(r, Uint8(clear.r * clear.a / 255), Uint8(clear.g * clear.a / 255),
                               Uint8(clear.b * clear.a / 255), clear.a);
        SDL_RenderClear(r);
        // Scales by the texture's pixels over the `points` given for this pass, so the same target
        // can be drawn at different logical sizes.
        m_renderer.setOutput(m_width, m_height, points);
        m_renderer.beginFrame();
        m_active = true;
        return m_renderer;
    }

    void end() override {
        if (!m_active) return;
        // Flushes while the texture is still the render target; after the switch below the last
        // quads would go to the previous one.
        m_renderer.endFrame();
        SDL_SetRenderTarget(m_device->renderer, m_previous);
        // The frame's clip was lifted in begin(), so it is set again for what the frame draws
        // next.
        m_frame.applyClip();
        m_active = false;
    }

    // Works during a pass as well as after it. If the texture is not the current target it is
    // selected just for the read, and then the earlier target and the frame's clip are put back.
    Image read() override {
        SDL_Renderer* r = m_device->renderer;
        if (!r) return Image{};
        // After end() the queue is empty and this does nothing; during a pass it brings the
        // texture up to date.
        m_renderer.flush();
        SDL_Texture* before = SDL_GetRenderTarget(r);
        if (before != m_texture) {
            m_frame.flush();
            SDL_SetRenderTarget(r, m_texture);
        }
        Image image = readPixels(r, m_width, m_height, /*premultiplied=*/true);
        if (before != m_texture) {
            SDL_SetRenderTarget(r, before);
            m_frame.applyClip();
        }
        return image;
    }

private:
    std::shared_ptr<Device> m_device;
    SdlRenderer& m_frame;
    SDL_Texture* m_texture;
    int m_width;
    int m_height;
    // Placed after m_device because its constructor is given that pointer.
    SdlRenderer m_renderer;
    SDL_Texture* m_previous = nullptr;
    bool m_active = false;
};

} // namespace

std::unique_ptr<RenderDevice::Target> SdlRenderDevice::createTarget(int pixelWidth, int pixelHeight) {
    SDL_Renderer* r = m_device->renderer;
    // Null tells the caller there is no target, whether the renderer is gone, a side is not
    // positive or SDL refuses the texture; only the last is logged.
    if (!r || pixelWidth <= 0 || pixelHeight <= 0) return nullptr;
    SDL_Texture* texture =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, pixelWidth, pixelHeight);
    if (!texture) {
        log("renderer: cannot make a %dx%d render target: %s", pixelWidth, pixelHeight, SDL_GetError());
        return nullptr;
    }
    // The target takes over the texture and destroys it in its destructor.
    return std::make_unique<SdlTarget>(m_device, m_frame, texture, pixelWidth, pixelHeight);
}

} // namespace engine::sdl
