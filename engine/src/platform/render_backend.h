#pragma once

#include "engine/geometry.h"
#include "engine/image.h"
#include "platform/gl_functions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class PictureDecoder;
class Renderer;
class RenderDevice;
class TextureLoader;

/// What a host draws with: the GL ES 2 renderer on a GL context, or SDL_Renderer.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// "gles2", or SDL's renderer name ("opengl", "software").
    virtual std::string getName() const = 0;
    virtual Renderer& getRenderer() = 0;
    virtual RenderDevice& getRenderDevice() = 0;
    virtual TextureLoader& getTextureLoader() = 0;
    virtual int getPixelWidth() const = 0;
    virtual int getPixelHeight() const = 0;
    /// The output now has this many pixels (a window was resized).
    virtual void resize(int pixelWidth, int pixelHeight) = 0;
    /// How many frames the renderer has begun.
    virtual std::uint64_t framesBegun() const = 0;
    /// Brackets the host's work in the context (a frame, a screenshot, a reload): a backend in a
    /// context it does not own saves the state it finds and puts it back at the end. Calls nest.
    virtual void beginWork() {}
    virtual void endWork() {}
    /// Shows the frame drawn, keeping the frames in flight bounded.
    virtual void present() = 0;
    /// The output's pixels as drawn so far, top row first.
    virtual Image readOutput() = 0;
    /// Makes every texture again; `contextLost` says the old objects went with their context and
    /// must not be deleted. Returns how many of `total` textures were rebuilt.
    virtual int reload(bool contextLost, std::size_t& total) = 0;
};

/// The GL ES 2 renderer on the context current on this thread, its functions found through `loader`.
/// `embedded`: the context is the host application's, which keeps its framebuffer, viewport and
/// state; otherwise `swap` shows each frame. `decoder` decodes its pictures (one of its own when
/// null; the host's has the first pictures under way). Null, with a log line, when the context
/// cannot draw.
std::unique_ptr<RenderBackend> createGles2Backend(gl::ProcLoader loader, int pixelWidth, int pixelHeight, Size points,
                                                  bool embedded, std::function<void()> swap,
                                                  std::shared_ptr<PictureDecoder> decoder = nullptr);

} // namespace engine
