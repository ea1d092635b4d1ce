#include "engine/host.h"

#include "engine/application.h"
#include "engine/asset_reader.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/message_box.h"
#include "engine/services.h"
#include "engine/settings.h"
#include "platform/picture_decoder.h"
#include "platform/platform_backends.h"
#include "platform/render_backend.h"
#include "platform/worker_threads.h"
#include "sdl_audio.h"
#include "sdl_backend.h"
#include "starting_audio.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <string>

namespace engine {

struct Host::Impl {
    HostOptions options;
    bool sdlStarted = false;
    SDL_Window* window = nullptr;
    SDL_GLContext glContext = nullptr;
    std::shared_ptr<PictureDecoder> decoder = std::make_shared<PictureDecoder>();
    std::unique_ptr<RenderBackend> backend;
    bool quit = false;
    int windowedWidth = 0; // the window's size before it went full screen
    int windowedHeight = 0;

    Files files;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<Audio> audio;
    StartingAudio* startingAudio = nullptr; // audio, while its device may still be opening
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
        http = createHttpClient();
        setAssetReader(options.assetReader);
        Director& director = Director::instance();
        director.getTextureCache().removeAll(); // textures of an earlier host belong to its GPU
        director.getTextureCache().setAssetRoot(files.getAssetDir());
        if (named && sized) {
            if (options.embedded)
                openEmbedded();
            else
                openVideo();
        }
        if (options.makeAudio) {
            audio = options.makeAudio(files);
        } else if (options.realAudio && !options.headless && !options.embedded) {
            if constexpr (kWorkerThreads) {
                // The sound system takes as long to start as the window: it opens beside the first frames.
                auto starting = std::make_unique<StartingAudio>([this] { return createSdlAudio(files); });
                startingAudio = starting.get();
                audio = std::move(starting);
            } else {
                audio = createSdlAudio(files);
            }
        }
        if (!audio) audio = std::make_unique<SilentAudio>();
        if (options.headless || !window)
            messageBox = std::make_unique<LogMessageBox>();
        else
            messageBox = createWindowMessageBox();

        Services s;
        s.audio = audio.get();
        s.settings = settings.get();
        s.http = http.get();
        s.files = &files;
        s.messageBox = messageBox.get();
        s.application = &application;
        s.renderDevice = backend ? &backend->getRenderDevice() : nullptr; // null: the stand-in stays
        installed = std::make_unique<ScopedServices>(s);

        if (sized) director.setDesignResolution(options.designSize.width, options.designSize.height);
        if (backend) {
            director.getTextureCache().setLoader(&backend->getTextureLoader());
            director.setFrameSize(Size{float(backend->getPixelWidth()), float(backend->getPixelHeight())});
            director.setRenderer(&backend->getRenderer());
        }
    }

    Renderer* renderer() const { return backend ? &backend->getRenderer() : nullptr; }

    ~Impl() {
        Director& director = Director::instance();
        if (backend && director.getRenderer() == renderer()) director.setRenderer(nullptr);
        if (backend && director.getTextureCache().getLoader() == &backend->getTextureLoader())
            director.getTextureCache().setLoader(nullptr);
        installed.reset();
        http.reset();  // pending requests are dropped before the rest goes
        audio.reset(); // closes the mixer before SDL goes
        messageBox.reset();
        settings.reset();
        director.getTextureCache().removeAll();
        backend.reset(); // textures still held elsewhere let go of what they had on the GPU
        if (glContext) SDL_GL_DeleteContext(glContext);
        if (window) SDL_DestroyWindow(window);
        if (&assetReader() == options.assetReader) setAssetReader(nullptr);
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
        // With no display SDL falls back to drawing off-screen: a window no one would ever see.
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        if (!options.headless && (driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
            log("host: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY leads to one)");
            return;
        }
        // Not before: starting video may fork a D-Bus launcher, and a child forked while a worker
        // holds the allocator's lock can hang on its first allocation.
        prefetchFirstPictures();

        int w = options.pixelWidth, h = options.pixelHeight;
        if (w <= 0 || h <= 0) defaultSize(w, h);
        windowedWidth = w;
        windowedHeight = h;
        if (!options.softwareRenderer && !options.sdlRenderer) openGlWindow(w, h);
        if (backend) return;
        window = createWindow(w, h, SDL_WINDOW_OPENGL);
        // No GL at all: the software renderer draws into a plain window surface.
        if (!window) window = createWindow(w, h, 0);
        if (!window) {
            log("host: cannot open a window: %s", SDL_GetError());
            return;
        }
        backend = sdl::createSdlBackend(window, options.designSize, options.softwareRenderer,
                                        options.vsync && !options.headless);
    }

    SDL_Window* createWindow(int w, int h, Uint32 flags) const {
        flags |= SDL_WINDOW_ALLOW_HIGHDPI | (options.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE);
        if (options.fullscreen && !options.headless) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        return SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    }

    // A window with a GL ES 2 context, else a GL 2.1 compatibility one; nothing when neither can be had.
    void openGlWindow(int w, int h) {
        struct Profile {
            int profile, major, minor;
        };
        for (const Profile p :
             {Profile{SDL_GL_CONTEXT_PROFILE_ES, 2, 0}, Profile{SDL_GL_CONTEXT_PROFILE_COMPATIBILITY, 2, 1}}) {
            SDL_GL_ResetAttributes();
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, p.profile);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, p.major);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, p.minor);
            SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
            window = createWindow(w, h, SDL_WINDOW_OPENGL);
            glContext = window ? SDL_GL_CreateContext(window) : nullptr;
            if (glContext) {
#ifndef __EMSCRIPTEN__ // the browser paces frames itself; asked before its main loop exists, it only warns
                SDL_GL_SetSwapInterval(options.vsync && !options.headless ? 1 : 0);
#endif
                int pw = 0, ph = 0;
                SDL_GL_GetDrawableSize(window, &pw, &ph);
                SDL_Window* shown = window;
                backend = createGles2Backend(
                    &SDL_GL_GetProcAddress, pw, ph, options.designSize, false, [shown] { SDL_GL_SwapWindow(shown); },
                    decoder);
                if (backend) return;
            }
            log("host: no GL %s %d.%d context (%s)", p.profile == SDL_GL_CONTEXT_PROFILE_ES ? "ES" : "compatibility",
                p.major, p.minor, glContext ? "it cannot draw" : SDL_GetError());
            if (glContext) SDL_GL_DeleteContext(glContext);
            if (window) SDL_DestroyWindow(window);
            glContext = nullptr;
            window = nullptr;
        }
        SDL_GL_ResetAttributes();
        log("host: drawing through SDL_Renderer instead");
    }

    // The first screen's pictures decode while SDL loads the GL driver and makes the context.
    void prefetchFirstPictures() {
        if (options.softwareRenderer || options.sdlRenderer) return;
        const TextureCache& textures = Director::instance().getTextureCache();
        for (const std::string& name : options.firstPictures) decoder->prefetch(textures.pathFor(name));
    }

    // The embedding application's context is current on this thread; SDL is not started for video.
    void openEmbedded() {
        prefetchFirstPictures();
        backend = createGles2Backend(options.glProcAddress, options.pixelWidth, options.pixelHeight, options.designSize,
                                     true, nullptr, decoder);
        if (!backend) log("host: cannot draw into the application's GL context");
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
        if (!backend) return;
        int w = 0, h = 0;
        if (glContext) SDL_GL_GetDrawableSize(window, &w, &h);
        backend->resize(w, h);
        Director::instance().setFrameSize(Size{float(backend->getPixelWidth()), float(backend->getPixelHeight())});
    }

    // Window coordinates (which differ from pixels on high-DPI screens) to output pixels.
    Point toPixels(int x, int y) const {
        int ww = 1, wh = 1;
        if (window) SDL_GetWindowSize(window, &ww, &wh);
        const float sx = backend ? float(backend->getPixelWidth()) / float(std::max(ww, 1)) : 1.0f;
        const float sy = backend ? float(backend->getPixelHeight()) / float(std::max(wh, 1)) : 1.0f;
        return Point{x * sx, y * sy};
    }

    Point fingerToPixels(float nx, float ny) const {
        if (!backend) return Point{nx, ny};
        return Point{nx * backend->getPixelWidth(), ny * backend->getPixelHeight()};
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
            case SDL_WINDOWEVENT_FOCUS_LOST:
                if (options.followWindowFocus) application.enterBackground();
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                if (options.followWindowFocus) application.enterForeground();
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED: outputResized(); break;
            default: break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND: application.enterBackground(); break;
        case SDL_APP_DIDENTERFOREGROUND: application.enterForeground(); break;
        case SDL_RENDER_TARGETS_RESET:
            // Render targets lost their pixels; static textures are intact. Captures are redrawn on use.
            break;
        case SDL_RENDER_DEVICE_RESET: reloadTextures(true); break;
        default: break;
        }
    }

    std::function<void(const std::string&)> keyHandler;
    std::function<void()> frameObserver;

    void reloadTextures(bool contextLost) {
        if (!backend) return;
        std::size_t total = 0;
        const int rebuilt = backend->reload(contextLost || options.embedded, total);
        log("host: render device reset, %d of %zu textures reloaded", rebuilt, total);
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

bool Host::isOk() const { return m_impl->backend != nullptr; }
std::string Host::getRendererName() const { return m_impl->backend ? m_impl->backend->getName() : ""; }
bool Host::isQuitRequested() const { return m_impl->quit; }

// The desktop's own context is still there: only the embedding application's can really be lost.
void Host::reloadGraphics() { m_impl->reloadTextures(false); }
void Host::setKeyHandler(std::function<void(const std::string&)> handler) { m_impl->keyHandler = std::move(handler); }
void Host::setFrameObserver(std::function<void()> observer) { m_impl->frameObserver = std::move(observer); }

void Host::setFullscreen(bool on) {
    Impl& d = *m_impl;
    if (!d.window || d.options.headless || on == isFullscreen()) return;
    if (on) SDL_GetWindowSize(d.window, &d.windowedWidth, &d.windowedHeight);
    if (SDL_SetWindowFullscreen(d.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log("host: cannot %s full screen: %s", on ? "enter" : "leave", SDL_GetError());
        return;
    }
    // Without a window manager nothing else gives the window its earlier size back.
    if (!on) SDL_SetWindowSize(d.window, d.windowedWidth, d.windowedHeight);
}

bool Host::isFullscreen() const {
    return m_impl->window && (SDL_GetWindowFlags(m_impl->window) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool Host::frame(double dt) {
    Impl& d = *m_impl;
    d.pump();
    if (d.startingAudio) d.startingAudio->poll();
    services().http->dispatch(); // whichever client is installed now (tests may put their own over ours)
    Director& director = Director::instance();
    if (!d.options.drawFrames || !d.backend) {
        director.setRenderer(nullptr);
        director.step(dt);
        director.setRenderer(d.renderer());
        if (d.startingAudio) d.startingAudio->start();
        if (d.frameObserver) d.frameObserver();
        return !d.quit;
    }
    d.backend->beginWork();
    const std::uint64_t drawnBefore = d.backend->framesBegun();
    director.step(dt);
    // A paused director draws nothing; the output still needs this frame's picture.
    if (d.backend->framesBegun() == drawnBefore) director.drawScene();
    d.backend->present();
    d.backend->endWork();
    // The sound system starts once the first frame is on show, not before.
    if (d.startingAudio) d.startingAudio->start();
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
    if (!d.backend) return Image{};
    d.backend->beginWork();
    Director::instance().drawScene();
    Image image = d.backend->readOutput();
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255; // the screen is opaque
    d.backend->present();
    d.backend->endWork();
    return image;
}

int Host::getPixelWidth() const { return m_impl->backend ? m_impl->backend->getPixelWidth() : 0; }
int Host::getPixelHeight() const { return m_impl->backend ? m_impl->backend->getPixelHeight() : 0; }
Audio& Host::getAudio() { return *m_impl->audio; }
SettingsStore& Host::getSettings() { return *m_impl->settings; }
HttpClient& Host::getHttp() { return *m_impl->http; }
Files& Host::getFiles() { return m_impl->files; }
MessageBox& Host::getMessageBox() { return *m_impl->messageBox; }
Application& Host::getApplication() { return m_impl->application; }

} // namespace engine
