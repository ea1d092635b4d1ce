// The web page's program: Glimmer Fete on a canvas, its assets in /assets (written there by the
// page's package loader), its settings in the browser's lasting storage.

#include "GameSession.h"
#include "SceneFactory.h"

#include <emscripten.h>
#include <engine/files.h>
#include <engine/log.h>
#include <engine/web_host.h>

#include <cstdio>
#include <string>

namespace {

// The page lives as long as the tab; so do these.
GameSession* g_session = nullptr;
engine::WebHost* g_web = nullptr;

void start() {
    GameOptions options;
    options.host.assetDir = "/assets";
    const engine::Size canvas = engine::webCanvasSize();
    options.host.pixelWidth = int(canvas.width);
    options.host.pixelHeight = int(canvas.height);
    g_session = new GameSession(options);
    if (!g_session->isOk()) {
        std::fprintf(stderr, "glimmer-fete: cannot draw on this page (see the log)\n");
        EM_ASM({
            if (Module.glimmerCannotDraw) Module.glimmerCannotDraw();
        });
        return;
    }
    engine::log("page: drawing with %s", g_session->host().getRendererName().c_str());
    g_web = new engine::WebHost(g_session->host());
    g_session->launch();
    g_web->run();
}

} // namespace

extern "C" {
/// The running screen's class name (the page's tests wait for screens by it).
EMSCRIPTEN_KEEPALIVE const char* glimmer_screen() {
    static std::string name;
    name = runningScreenName();
    return name.c_str();
}
}

int main() {
    engine::openWebStorage(engine::Files::defaultWritableDir(kApplicationName), start);
    return 0;
}
