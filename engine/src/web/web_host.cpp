#include "engine/web_host.h"

#include "engine/director.h"
#include "engine/files.h"
#include "engine/host.h"
#include "engine/services.h"
#include "package_audio.h"
#include "package_texture_loader.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// clang-format off
EM_JS(void, pageOpenStorage, (const char* folder, void* ready), {
    var path = UTF8ToString(folder);
    var finish = function(error) {
        if (error) err("storage: the saved files cannot be read (" + error + "); this visit keeps its own");
        Module._glimmer_storage_ready(ready);
    };
    try {
        FS.mkdirTree(path);
        FS.mount(IDBFS, {}, path);
        FS.syncfs(true, finish);
    } catch (error) {
        finish(error);
    }
});
// clang-format on

// Browsers resume sound only inside a gesture's own event, and a touch counts on its end, not
// its start; listening for good keeps it working after the browser suspends sound again.
// clang-format off
EM_JS(void, pageResumeSoundOnGestures, (), {
    var resume = function() {
        var context = Module.SDL2 && Module.SDL2.audioContext;
        if (context && context.state !== "running") context.resume();
    };
    ["touchend", "pointerup", "click", "keydown"].forEach(function(name) {
        document.addEventListener(name, resume, true);
    });
});
// clang-format on

// The page keeps one history entry of its own, so the browser's back button stays on the page
// and reaches the game as its back key.
// clang-format off
EM_JS(void, pageTrapBackButton, (), {
    history.pushState({glimmer: true}, "");
    window.addEventListener("popstate", function() {
        history.pushState({glimmer: true}, "");
        Module.ccall("glimmer_back_key", null, [], []);
    });
});
// clang-format on

// What runs the page: the package-aware loader and audio installed over the host's.
struct Page {
    Host& host;
    web::PackageTextureLoader loader;
    web::PackageAudio audio;
    ScopedServices services;
    static constexpr double kStepSeconds = 1.0 / 60;
    static constexpr double kMaxFrameSeconds = 0.1;
    double lastMs = 0;
    double unspent = 0; // seconds not yet run
    double elapsed = 0;

    Page(Host& h, TextureLoader& inner)
        : host(h), loader(inner), audio(h.getAudio(), h.getFiles()), services(withAudio(audio)) {}

    static Services withAudio(Audio& audio) {
        Services s;
        s.audio = &audio;
        return s;
    }

    bool isWaiting() const { return loader.isWaiting() || audio.isWaiting(); }

    // Game time moves in whole steps of 1/60 s, the remainder carried to the next animation
    // frame: one frame of the game per animation frame (none on a faster display's extra ones),
    // at the same times as in a fixed-step run.
    void tick() {
        const double now = emscripten_get_now();
        unspent = std::min(unspent + (lastMs > 0 ? (now - lastMs) / 1000.0 : 0.0), kMaxFrameSeconds);
        lastMs = now;
        if (isWaiting()) { // the screen's pictures or sounds are on their way; the last frame stays up
            unspent = 0;
            return;
        }
        const double steps = std::floor(unspent / kStepSeconds + 1e-6);
        if (steps < 1) return;
        const double dt = steps * kStepSeconds;
        unspent = std::max(0.0, unspent - dt);
        elapsed += dt;
        host.frame(dt);
    }
};

Page* g_current = nullptr;

// Without a trailing slash: the name of the folder itself, as the page's file system mounts it.
std::string folderName(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

} // namespace

struct WebHost::Impl : Page {
    using Page::Page;
};

void openWebStorage(const std::string& folder, std::function<void()> ready) {
    // The callback goes to the page and comes back to glimmer_storage_ready as one pointer.
    pageOpenStorage(folderName(folder).c_str(), new std::function<void()>(std::move(ready)));
}

Size webCanvasSize() {
    double w = 0, h = 0;
    emscripten_get_element_css_size("#canvas", &w, &h);
    return Size{float(std::max(1.0, w)), float(std::max(1.0, h))};
}

WebHost::WebHost(Host& host) {
    TextureCache& cache = Director::instance().getTextureCache();
    m_impl = std::make_unique<Impl>(host, *cache.getLoader());
    cache.setLoader(&m_impl->loader);
    g_current = m_impl.get();
    pageResumeSoundOnGestures();
    pageTrapBackButton();
}

WebHost::~WebHost() {
    emscripten_cancel_main_loop();
    TextureCache& cache = Director::instance().getTextureCache();
    if (cache.getLoader() == &m_impl->loader) cache.setLoader(&m_impl->loader.getInner());
    g_current = nullptr;
}

void WebHost::run() {
    emscripten_set_main_loop_arg([](void* impl) { static_cast<Page*>(impl)->tick(); }, m_impl.get(), 0, 0);
}

bool WebHost::isWaiting() const { return m_impl->isWaiting(); }
double WebHost::getElapsed() const { return m_impl->elapsed; }

} // namespace engine

extern "C" {

/// The page has read the lasting storage back (openWebStorage).
EMSCRIPTEN_KEEPALIVE void glimmer_storage_ready(void* ready) {
    std::unique_ptr<std::function<void()>> call(static_cast<std::function<void()>*>(ready));
    (*call)();
}

/// The page wrote a package's files into the asset folder.
EMSCRIPTEN_KEEPALIVE void glimmer_package_arrived(const char* package) {
    if (!engine::g_current) return;
    engine::g_current->loader.arrived(package);
    engine::g_current->audio.arrived(package);
}

/// The browser's back button.
EMSCRIPTEN_KEEPALIVE void glimmer_back_key() { engine::Director::instance().backKey(); }

/// Seconds of game time run so far (tests of the page compare screens at the same game time).
EMSCRIPTEN_KEEPALIVE double glimmer_elapsed() { return engine::g_current ? engine::g_current->elapsed : 0.0; }
}
