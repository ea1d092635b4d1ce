#include "engine/host.h"

#include "engine/application.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/message_box.h"
#include "engine/services.h"
#include "engine/settings.h"
#include "platform/curl_http_client.h"
#include "sdl_audio.h"
#include "sdl_message_box.h"
#include "sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

namespace engine {

struct Host::Impl {
    HostOptions options;
    bool sdlStarted = false;
    SDL_Window* window = nullptr;
    std::shared_ptr<sdl::Device> device = std::make_shared<sdl::Device>();
    std::unique_ptr<sdl::SdlRenderer> renderer;
    std::unique_ptr<sdl::SdlRenderDevice> renderDevice;
    std::unique_ptr<sdl::SdlTextureLoader> loader;
    std::string rendererName;
    bool quit = false;

    Files files;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<Audio> audio;
    std::unique_ptr<HttpClient> http;
    std::unique_ptr<MessageBox> messageBox;
    Application application;
    std::unique_ptr<ScopedServices> installed;

    bool mouseDown = false;
    std::map<SDL_FingerID, int> fingers; // SDL's finger ids → small touch ids
    int nextFinger = 1;

    explicit Impl(const HostOptions& o) : options(o), files(o.applicationName) {
        if (!options.assetDir.empty()) files.setAssetDir(options.assetDir);
        if (!options.writableDir.empty()) files.setWritableDir(options.writableDir);
        const bool named = !options.applicationName.empty();
        const bool sized = options.designSize.width > 0 && options.designSize.height > 0;
        if (!named) log("host: no application name given");
        if (!sized) log("host: no design size given");
        // Without a name there is no file of ours to read or write: settings stay in memory.
        settings = named ? std::make_unique<SettingsStore>(files.writablePath(kSettingsFileName),
                                                           options.applicationName + " settings")
                         : std::make_unique<SettingsStore>();
        http = std::make_unique<CurlHttpClient>();
        if (named && sized) openVideo();
        if (options.realAudio && !options.headless)
            audio = createSdlAudio(files);
        else
            audio = std::make_unique<SilentAudio>();
        if (options.headless || !window)
            messageBox = std::make_unique<LogMessageBox>();
        else
            messageBox = createSdlMessageBox();

        Services s;
        s.audio = audio.get();
        s.settings = settings.get();
        s.http = http.get();
        s.files = &files;
        s.messageBox = messageBox.get();
        s.application = &application;
        s.renderDevice = renderDevice.get(); // null (the stand-in stays) without a renderer
        installed = std::make_unique<ScopedServices>(s);

        Director& director = Director::instance();
        director.getTextureCache().removeAll(); // textures of an earlier host belong to its GPU
        if (sized) director.setDesignResolution(options.designSize.width, options.designSize.height);
        director.getTextureCache().setAssetRoot(files.getAssetDir());
        if (renderer) {
            director.getTextureCache().setLoader(loader.get());
            director.setFrameSize(Size{float(renderer->outputWidth()), float(renderer->outputHeight())});
            director.setRenderer(renderer.get());
        }
    }

    ~Impl() {
        Director& director = Director::instance();
        if (director.getRenderer() == renderer.get()) director.setRenderer(nullptr);
        if (director.getTextureCache().getLoader() == loader.get()) director.getTextureCache().setLoader(nullptr);
        installed.reset();
        http.reset();  // pending requests are dropped before the rest goes
        audio.reset(); // closes the mixer before SDL goes
        messageBox.reset();
        settings.reset();
        // Textures still held elsewhere outlive the GPU: they become empty handles, not dangling ones.
        director.getTextureCache().removeAll();
        for (sdl::SdlTexture* t : device->textures) t->forget();
        renderDevice.reset();
        renderer.reset();
        if (device->renderer) SDL_DestroyRenderer(device->renderer);
        device->renderer = nullptr;
        if (window) SDL_DestroyWindow(window);
        if (sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    void openVideo() {
        // Headless wins over the environment; a window takes whatever driver the desktop has.
        if (options.headless)
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        else
            SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        // Mouse and fingers are told apart here, so SDL must not turn one into the other.
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            log("host: cannot start video: %s", SDL_GetError());
            return;
        }
        sdlStarted = true;

        int w = options.pixelWidth, h = options.pixelHeight;
        if (w <= 0 || h <= 0) defaultSize(w, h);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options.headless)
            flags |= SDL_WINDOW_HIDDEN;
        else
            flags |= SDL_WINDOW_RESIZABLE;
        if (options.fullscreen && !options.headless) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (!window && (flags & SDL_WINDOW_OPENGL)) {
            // No GL at all: the software renderer draws into a plain window surface.
            flags &= ~Uint32(SDL_WINDOW_OPENGL);
            window =
                SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        }
        if (!window) {
            log("host: cannot open a window: %s", SDL_GetError());
            return;
        }
        SDL_Renderer* r = nullptr;
        if (!options.softwareRenderer) {
            SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "opengl", SDL_HINT_OVERRIDE);
            Uint32 rflags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
            if (options.vsync && !options.headless) rflags |= SDL_RENDERER_PRESENTVSYNC;
            r = SDL_CreateRenderer(window, -1, rflags);
            if (!r) log("host: no OpenGL renderer (%s); using the software renderer", SDL_GetError());
        }
        if (!r) {
            SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
            r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        }
        if (!r) {
            log("host: cannot make a renderer: %s", SDL_GetError());
            return;
        }
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(r, &info);
        rendererName = info.name ? info.name : "";
        device->renderer = r;
        renderer = std::make_unique<sdl::SdlRenderer>(device, options.designSize);
        renderer->setClearOnBegin(true);
        renderDevice = std::make_unique<sdl::SdlRenderDevice>(device, *renderer);
        loader = std::make_unique<sdl::SdlTextureLoader>(device);
    }

    void defaultSize(int& w, int& h) const {
        Size size{options.designSize.width * 2, options.designSize.height * 2};
        if (!options.headless) {
            SDL_Rect usable{0, 0, 0, 0};
            // A window opens centred on the first display.
            if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
            size = defaultWindowSize(Size{float(usable.w), float(usable.h)}, options.designSize);
        }
        w = int(size.width);
        h = int(size.height);
    }

    void outputResized() {
        if (!renderer) return;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(device->renderer, &w, &h);
        renderer->setOutput(w, h, options.designSize);
        Director::instance().setFrameSize(Size{float(w), float(h)});
    }

    // Window coordinates (which differ from pixels on high-DPI screens) to output pixels.
    Point toPixels(int x, int y) const {
        int ww = 1, wh = 1;
        if (window) SDL_GetWindowSize(window, &ww, &wh);
        const float sx = renderer ? float(renderer->outputWidth()) / float(std::max(ww, 1)) : 1.0f;
        const float sy = renderer ? float(renderer->outputHeight()) / float(std::max(wh, 1)) : 1.0f;
        return Point{x * sx, y * sy};
    }

    Point fingerToPixels(float nx, float ny) const {
        if (!renderer) return Point{nx, ny};
        return Point{nx * renderer->outputWidth(), ny * renderer->outputHeight()};
    }

    void handle(const SDL_Event& e) {
        Director& director = Director::instance();
        switch (e.type) {
        case SDL_QUIT: quit = true; break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseDown = true;
            director.touchesBegan({0}, {toPixels(e.button.x, e.button.y)});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) break;
            director.touchesMoved({0}, {toPixels(e.motion.x, e.motion.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown) break;
            mouseDown = false;
            director.touchesEnded({0}, {toPixels(e.button.x, e.button.y)});
            break;
        case SDL_FINGERDOWN: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            const int id = nextFinger++;
            fingers[e.tfinger.fingerId] = id;
            director.touchesBegan({id}, {fingerToPixels(e.tfinger.x, e.tfinger.y)});
            break;
        }
        case SDL_FINGERMOTION: {
            auto it = fingers.find(e.tfinger.fingerId);
            if (it == fingers.end()) break;
            director.touchesMoved({it->second}, {fingerToPixels(e.tfinger.x, e.tfinger.y)});
            break;
        }
        case SDL_FINGERUP: {
            auto it = fingers.find(e.tfinger.fingerId);
            if (it == fingers.end()) break;
            director.touchesEnded({it->second}, {fingerToPixels(e.tfinger.x, e.tfinger.y)});
            fingers.erase(it);
            break;
        }
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                e.key.keysym.sym == SDLK_AC_BACK)
                director.backKey();
            else if (keyHandler)
                keyHandler(SDL_GetKeyName(e.key.keysym.sym));
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_FOCUS_LOST: application.enterBackground(); break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_FOCUS_GAINED: application.enterForeground(); break;
            case SDL_WINDOWEVENT_SIZE_CHANGED: outputResized(); break;
            default: break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND: application.enterBackground(); break;
        case SDL_APP_DIDENTERFOREGROUND: application.enterForeground(); break;
        case SDL_RENDER_TARGETS_RESET:
            // Render targets lost their pixels; static textures are intact. Captures are redrawn on use.
            break;
        case SDL_RENDER_DEVICE_RESET: reloadTextures(); break;
        default: break;
        }
    }

    std::function<void(const std::string&)> keyHandler;
    std::function<void()> frameObserver;

    void reloadTextures() {
        int rebuilt = 0;
        for (sdl::SdlTexture* t : device->textures) rebuilt += t->rebuild() ? 1 : 0;
        log("host: render device reset, %d of %zu textures reloaded", rebuilt, device->textures.size());
        if (renderer) renderer->applyClip();
    }

    void pump() {
        SDL_Event e;
        if (!sdlStarted) return;
        while (SDL_PollEvent(&e)) handle(e);
    }
};

Size defaultWindowSize(Size usable, Size design) {
    if (usable.width <= 0 || usable.height <= 0 || design.width <= 0 || design.height <= 0) return design;
    // A tenth of each side is left for the title bar, the frame and a little desktop around them.
    const float aspect = design.width / design.height;
    const float height = std::floor(std::min(usable.height * 0.9f, usable.width * 0.9f / aspect));
    return Size{std::max(1.0f, std::floor(height * aspect)), std::max(1.0f, height)};
}

Host::Host(const HostOptions& options) : m_impl(std::make_unique<Impl>(options)) {}
Host::~Host() = default;

bool Host::isOk() const { return m_impl->renderer != nullptr; }
std::string Host::getRendererName() const { return m_impl->rendererName; }
bool Host::isQuitRequested() const { return m_impl->quit; }

void Host::reloadGraphics() { m_impl->reloadTextures(); }
void Host::setKeyHandler(std::function<void(const std::string&)> handler) { m_impl->keyHandler = std::move(handler); }
void Host::setFrameObserver(std::function<void()> observer) { m_impl->frameObserver = std::move(observer); }

bool Host::frame(double dt) {
    Impl& d = *m_impl;
    d.pump();
    services().http->dispatch(); // whichever client is installed now (tests may put their own over ours)
    Director& director = Director::instance();
    const std::uint64_t drawnBefore = d.renderer ? d.renderer->framesBegun() : 0;
    if (!d.options.drawFrames) {
        director.setRenderer(nullptr);
        director.step(dt);
        director.setRenderer(d.renderer.get());
        if (d.frameObserver) d.frameObserver();
        return !d.quit;
    }
    director.step(dt);
    if (d.renderer) {
        // A paused director draws nothing; the window still needs this frame's picture.
        if (d.renderer->framesBegun() == drawnBefore) director.drawScene();
        SDL_RenderPresent(d.device->renderer);
    }
    if (d.frameObserver) d.frameObserver();
    return !d.quit;
}

void Host::run() {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!m_impl->quit) {
        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        frame(dt);
        if (!m_impl->options.vsync || m_impl->options.headless) SDL_Delay(1);
    }
}

Image Host::screenshot() {
    Impl& d = *m_impl;
    if (!d.renderer) return Image{};
    Director::instance().drawScene();
    Image image = sdl::readPixels(d.device->renderer, d.renderer->outputWidth(), d.renderer->outputHeight(), false);
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255; // the screen is opaque
    SDL_RenderPresent(d.device->renderer);
    return image;
}

int Host::getPixelWidth() const { return m_impl->renderer ? m_impl->renderer->outputWidth() : 0; }
int Host::getPixelHeight() const { return m_impl->renderer ? m_impl->renderer->outputHeight() : 0; }
Audio& Host::getAudio() { return *m_impl->audio; }
SettingsStore& Host::getSettings() { return *m_impl->settings; }
HttpClient& Host::getHttp() { return *m_impl->http; }
Files& Host::getFiles() { return m_impl->files; }
MessageBox& Host::getMessageBox() { return *m_impl->messageBox; }
Application& Host::getApplication() { return m_impl->application; }

} // namespace engine
