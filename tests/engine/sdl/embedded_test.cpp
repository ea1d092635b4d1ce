// A host drawing into a GL context that someone else made current, as the Java host's on Android:
// its framebuffer (not always 0), viewport and state are found and put back, and a lost context
// (every object gone with it) is drawn into again after a reload.
#include "engine/director.h"
#include "engine/host.h"
#include "engine/log.h"
#include "pin_libraries.h"
#include "pixels.h"
#include "temp_dir.h"
#include "test_scene.h"

// Keeps gl2.h from declaring the GL functions, so each has to be fetched through function() below.
// It must stand before the include to have effect.
#define GL_GLES_PROTOTYPES 0
#include <GLES2/gl2.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

// The same numbers as the design size given to the host, so one design point covers one pixel.
constexpr int kWidth = 320, kHeight = 568;

// Looks the entry point up anew on each call, which needs a current GL context. F has to be the GL
// typedef that matches the name, as the cast checks nothing.
template <typename F>
F function(const char* name) {
    return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

// An application's GL ES 2 context on a hidden window, drawing into a framebuffer object of its own
// or into the window's.
class HostContext {
public:
    explicit HostContext(bool framebufferObject) {
        // Attributes are global to SDL and read when the window and context are made, so leftovers
        // are dropped first and the new ones set before SDL_CreateWindow.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        m_window = SDL_CreateWindow("app", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        m_context = m_window ? SDL_GL_CreateContext(m_window) : nullptr;
        // Leaves ok() false and makes no GL call, since there is no context to make it in.
        if (!m_context) return;
        // The framebuffer object stays bound with a texture as its colour buffer, so the host
        // meets a non-zero binding. Otherwise the window's own framebuffer stays bound.
        if (framebufferObject) {
            getIntegerv(GL_FRAMEBUFFER_BINDING, &m_before);
            function<PFNGLGENTEXTURESPROC>("glGenTextures")(1, &m_texture);
            function<PFNGLBINDTEXTUREPROC>("glBindTexture")(GL_TEXTURE_2D, m_texture);
            function<PFNGLTEXIMAGE2DPROC>("glTexImage2D")(GL_TEXTURE_2D, 0, GL_RGBA, kWidth, kHeight, 0, GL_RGBA,
                                                          GL_UNSIGNED_BYTE, nullptr);
            function<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers")(1, &m_framebuffer);
            function<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer")(GL_FRAMEBUFFER, m_framebuffer);
            function<PFNGLFRAMEBUFFERTEXTURE2DPROC>("glFramebufferTexture2D")(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                                                              GL_TEXTURE_2D, m_texture, 0);
        }
        // State of the application's own, which it must find again after every call of the host.
        function<PFNGLVIEWPORTPROC>("glViewport")(3, 5, 100, 200);
        // A 30 x 40 scissor box is left switched on, so a host that drew without dealing with it
        // would have its picture cut to that corner.
        function<PFNGLENABLEPROC>("glEnable")(GL_SCISSOR_TEST);
        function<PFNGLSCISSORPROC>("glScissor")(1, 2, 30, 40);
        // Taken last, when everything the application sets is in place. stateKept() compares
        // against this snapshot.
        m_state = state();
    }
    ~HostContext() {
        // The context goes before its window and takes the texture and framebuffer with it, so
        // they are not deleted one by one.
        if (m_context) SDL_GL_DeleteContext(m_context);
        if (m_window) SDL_DestroyWindow(m_window);
    }
    bool ok() const { return m_context != nullptr; }
    GLuint framebuffer() const { return m_framebuffer; }

    // Framebuffer, viewport, scissor box and switch, texture binding, and the error flag.
    std::array<GLint, 11> state() const {
        // Slot 0 is the framebuffer, 1 to 4 the viewport, 5 to 8 the scissor box, 9 the scissor
        // switch and 10 the texture binding.
        std::array<GLint, 11> s{};
        getIntegerv(GL_FRAMEBUFFER_BINDING, &s[0]);
        getIntegerv(GL_VIEWPORT, &s[1]);
        getIntegerv(GL_SCISSOR_BOX, &s[5]);
        s[9] = function<PFNGLISENABLEDPROC>("glIsEnabled")(GL_SCISSOR_TEST);
        getIntegerv(GL_TEXTURE_BINDING_2D, &s[10]);
        return s;
    }
    // Reading the GL error also clears it, so an error is reported by one check only. When the
    // state differs, the error is not read at all and stays for a later check.
    bool stateKept() const { return state() == m_state && error() == GL_NO_ERROR; }
    static GLenum error() { return function<PFNGLGETERRORPROC>("glGetError")(); }

    // Reads whichever framebuffer is bound now, which is the application's own as long as the host
    // put the binding back. A row is 1280 bytes, a multiple of GL's default 4-byte packing, so
    // rows have no padding.
    engine::Image pixels() const {
        engine::Image image{kWidth, kHeight, std::vector<std::uint8_t>(size_t(kWidth) * kHeight * 4)};
        function<PFNGLREADPIXELSPROC>("glReadPixels")(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                                                      image.rgba.data());
        // GL's rows run from the bottom: turn them the way pixelAt reads them.
        engine::Image flipped = image;
        // Row 0 is copied from row 567, row 1 from 566, and so on.
        for (int y = 0; y < kHeight; ++y)
            std::copy_n(&image.rgba[size_t(kHeight - 1 - y) * kWidth * 4], kWidth * 4,
                        &flipped.rgba[size_t(y) * kWidth * 4]);
        return flipped;
    }

private:
    static void getIntegerv(GLenum name, GLint* out) { function<PFNGLGETINTEGERVPROC>("glGetIntegerv")(name, out); }

    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    GLuint m_texture = 0;
    GLuint m_framebuffer = 0;
    GLint m_before = 0;
    std::array<GLint, 11> m_state{};
};

void expectTheScene(const engine::Image& shot) {
    for (const auto& p : testscene::probes()) EXPECT_TRUE(near(pixelAt(shot, p.at), p.expected, 3)) << p.what;
}

} // namespace

// The parameter chooses where the application draws: true for a framebuffer object of its own,
// false for the window's.
class EmbeddedHostTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        engine::Director::instance().reset();
        ASSERT_TRUE(testscene::writePictures(m_assets.path()));
        // The context has to exist and be current before the host is built, because an embedded
        // host draws into the one it finds.
        m_app = std::make_unique<HostContext>(GetParam());
        ASSERT_TRUE(m_app->ok()) << SDL_GetError();
        engine::HostOptions o;
        o.applicationName = "engine-test";
        o.designSize = {320, 568};
        o.embedded = true;
        o.glProcAddress = &SDL_GL_GetProcAddress;
        o.pixelWidth = kWidth;
        o.pixelHeight = kHeight;
        o.assetDir = m_assets.path();
        o.writableDir = m_data.path();
        m_host = std::make_unique<engine::Host>(o);
        ASSERT_TRUE(m_host->isOk());
        EXPECT_TRUE(m_app->stateKept()) << "starting the host";
        pinLoadedLibraries();
    }
    void TearDown() override {
        // Taken down in reverse of the setup: the director lets go of its scene while the host
        // still stands, and the host goes while the GL context is still there.
        engine::Director::instance().reset();
        m_host.reset();
        m_app.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    TempDir m_assets;
    TempDir m_data;
    std::unique_ptr<HostContext> m_app;
    std::unique_ptr<engine::Host> m_host;
};

INSTANTIATE_TEST_SUITE_P(Framebuffers, EmbeddedHostTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& framebuffer) {
                             return framebuffer.param ? "ObjectOfTheApp" : "Default";
                         });

TEST_P(EmbeddedHostTest, DrawsIntoTheFramebufferItFindsAndPutsTheStateBack) {
    EXPECT_EQ(m_host->getRendererName(), "gles2");
    engine::Director::instance().runWithScene(testscene::build());
    // More than one frame, so that state changed only after the first one is caught too.
    for (int i = 0; i < 3; ++i) {
        m_host->frame(1.0 / 60);
        EXPECT_TRUE(m_app->stateKept()) << "frame " << i;
    }
    // Read by the application from its own framebuffer, which shows that the frame landed there.
    // The host's screenshot is then checked against the same probes.
    expectTheScene(m_app->pixels());
    expectTheScene(m_host->screenshot());
    EXPECT_TRUE(m_app->stateKept()) << "screenshot";
}

TEST_P(EmbeddedHostTest, ALostContextIsDrawnIntoAgainAfterTheReload) {
    engine::Director::instance().runWithScene(testscene::build());
    m_host->frame(1.0 / 60);
    // Every object goes with the context; the new one may hand out the same names for others.
    m_app.reset();
    // Made with the same parameter, and with its own state snapshot, so the stateKept() checks
    // below compare against the new context.
    m_app = std::make_unique<HostContext>(GetParam());
    ASSERT_TRUE(m_app->ok());
    engine::clearLog();
    m_host->reloadGraphics();
    // The full count matters: a texture left out would still hold a name from the dead context.
    EXPECT_TRUE(engine::logContains("render device reset, 3 of 3 textures reloaded"));
    EXPECT_TRUE(m_app->stateKept()) << "reload";
    m_host->frame(1.0 / 60);
    EXPECT_TRUE(m_app->stateKept()) << "frame";
    expectTheScene(m_app->pixels());
}
