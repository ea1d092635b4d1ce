/*
 * Keeps the process-wide table of services that the rest of the engine looks up, filled at first
 * with fallbacks that need no window or network. Drawing goes nowhere, captures come back in their
 * clear colour, and HTTP requests fail at the next dispatch. A scope object can overlay some
 * entries and puts the whole earlier table back when it ends.
 */
#include "engine/services.h"

#include "engine/application.h"
#include "engine/audio.h"
#include "engine/files.h"
#include "engine/http.h"
#include "engine/message_box.h"
#include "engine/render_texture.h"
#include "engine/renderer.h"
#include "engine/settings.h"

#include <utility>
#include <vector>

namespace engine {
namespace {

class NullRenderer final : public Renderer {
public:
    void drawQuads(const Texture*, std::span<const Vertex>, BlendFunc) override {}
    void pushClip(const Rect&) override {}
    void popClip() override {}
};

// Without a window nothing is drawn, but captures still have their size and play goes on.
class NullRenderDevice final : public RenderDevice {
    class Blank final : public Target {
    public:
        Blank(int w, int h) : m_w(w), m_h(h) {}
        Renderer& begin(Size, Color4B clear) override {
            m_clear = clear;
            return m_renderer;
        }
        void end() override {}
        Image read() override {
            Image image{m_w, m_h, {}};
            // Widening before the multiplication keeps large sizes from overflowing int.
            image.rgba.resize(static_cast<size_t>(m_w) * m_h * 4);
            for (size_t i = 0; i < image.rgba.size(); i += 4) {
                image.rgba[i] = m_clear.r;
                image.rgba[i + 1] = m_clear.g;
                image.rgba[i + 2] = m_clear.b;
                image.rgba[i + 3] = m_clear.a;
            }
            return image;
        }

    private:
        int m_w, m_h;
        Color4B m_clear{0, 0, 0, 0};
        // begin returns a reference to this member, so it is valid only as long as the target.
        NullRenderer m_renderer;
    };

public:
    Point getPixelScale() const override { return {1, 1}; }
    std::unique_ptr<Target> createTarget(int w, int h) override {
        // RenderTexture::create turns this null into a logged failure.
        if (w <= 0 || h <= 0) return nullptr;
        return std::make_unique<Blank>(w, h);
    }
};

// Sends nothing: every request is answered at the next dispatch as a failure, so callers see
// that nothing went out and targets are let go.
class OfflineHttpClient final : public HttpClient {
public:
    // Only queues: the callback never runs inside send, so a caller can finish its own setup
    // first.
    void send(HttpRequest request) override { m_waiting.push_back(std::move(request)); }
    void dispatch() override {
        // The queue is emptied before any callback runs. A callback may therefore send again
        // without disturbing the loop, and that request waits for the following dispatch.
        std::vector<HttpRequest> waiting = std::move(m_waiting);
        m_waiting.clear();
        HttpResponse response;
        response.error = "no HTTP client installed";
        for (const HttpRequest& request : waiting)
            if (request.callback) request.callback(request, response);
    }
    std::size_t getPendingCount() const override { return m_waiting.size(); }

private:
    std::vector<HttpRequest> m_waiting;
};

Services makeFallbacks() {
    // Leaked on purpose: they must outlive every static that might still use them at exit.
    static auto* audio = new SilentAudio;
    static auto* settings = new SettingsStore;
    static auto* http = new OfflineHttpClient;
    static auto* files = new Files({});
    static auto* box = new LogMessageBox;
    static auto* app = new Application;
    static auto* render = new NullRenderDevice;
    // The initialisers are positional, so their order must match the member order of Services.
    return Services{audio, settings, http, files, box, app, render};
}

} // namespace

// Built on the first call, which lets other statics use it during their own initialisation.
// Callers get the live table, so a replaced entry shows at their next lookup.
Services& services() {
    static Services current = makeFallbacks();
    return current;
}

// The table is copied before anything changes. A null entry in `replacement` means the current
// service stays.
ScopedServices::ScopedServices(const Services& replacement) : m_saved(services()) {
    Services& s = services();
    if (replacement.audio) s.audio = replacement.audio;
    if (replacement.settings) s.settings = replacement.settings;
    if (replacement.http) s.http = replacement.http;
    if (replacement.files) s.files = replacement.files;
    if (replacement.messageBox) s.messageBox = replacement.messageBox;
    if (replacement.application) s.application = replacement.application;
    if (replacement.renderDevice) s.renderDevice = replacement.renderDevice;
}

// Restores the complete table, not just the replaced entries, so nested scopes must end in reverse
// order of their creation.
ScopedServices::~ScopedServices() { services() = m_saved; }

} // namespace engine
