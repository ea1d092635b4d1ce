/*
 * Feeds made-up SDL events to a headless host and checks what reaches the engine's layers and
 * application delegate. Events wait in SDL's queue until the host runs a frame, so each input test
 * pushes a whole sequence, runs one frame and compares the recorded letters, points or counts. The
 * last two tests leave input aside and cover the host's services: installing and restoring them,
 * and delivering HTTP answers during a frame.
 */
#include "engine/application.h"
#include "engine/files.h"
#include "engine/http.h"
#include "engine/layer.h"
#include "engine/services.h"
#include "engine/settings.h"
#include "engine/testing/recording_http_client.h"
#include "headless_fixture.h"

#include <SDL.h>

namespace {

// Writes one letter and one point per touch, not per callback, so two fingers reported together
// still add two of each. A string such as "bmme" then shows both order and count.
class Recorder : public engine::Layer {
public:
    static engine::RefPtr<Recorder> create() {
        auto r = engine::makeRef<Recorder>();
        r->setTouchEnabled(true);
        r->setKeypadEnabled(true);
        return r;
    }
    void onTouchesBegan(const std::vector<engine::Touch*>& t) override { note('b', t); }
    void onTouchesMoved(const std::vector<engine::Touch*>& t) override { note('m', t); }
    void onTouchesEnded(const std::vector<engine::Touch*>& t) override { note('e', t); }
    void keyBackClicked() override { ++backs; }

    std::string phases;
    std::vector<engine::Point> points;
    int backs = 0;

private:
    void note(char phase, const std::vector<engine::Touch*>& touches) {
        for (engine::Touch* t : touches) {
            phases += phase;
            points.push_back(t->getLocation());
        }
    }
};

// Collects B and F in the order of the calls, so a repeated or missing notice shows in the string.
class Delegate : public engine::ApplicationDelegate {
public:
    void applicationDidEnterBackground() override { events += "B"; }
    void applicationWillEnterForeground() override { events += "F"; }
    std::string events;
};

// SDL copies the event into its queue, so passing the address of the parameter is fine.
void push(SDL_Event e) { SDL_PushEvent(&e); }

SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        // Each motion claims the left button is down, even one sent after the release, so the host
        // cannot tell from this field that the touch is over.
        e.motion.x = x, e.motion.y = y, e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.x = x, e.button.y = y, e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    return e;
}

// SDL gives finger positions as fractions of the window: 0.25 and 0.5 of 320 x 568 become the
// point (80, 284).
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

} // namespace

class InputTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        auto scene = engine::Scene::create();
        // The scene owns the recorder, so this plain pointer is good only while the scene lives.
        m_layer = scene->addChild(Recorder::create());
        show(scene);
    }
    Recorder* m_layer = nullptr;
};

TEST_F(InputTest, MouseIsOneTouchInWindowPoints) {
    push(mouse(SDL_MOUSEBUTTONDOWN, 100, 68));
    push(mouse(SDL_MOUSEMOTION, 110, 78));
    push(mouse(SDL_MOUSEMOTION, 120, 88));
    push(mouse(SDL_MOUSEBUTTONUP, 120, 88));
    push(mouse(SDL_MOUSEMOTION, 130, 98)); // no button held: not a touch
    m_host->frame(1.0 / 60);
    EXPECT_EQ(m_layer->phases, "bmme");
    ASSERT_EQ(m_layer->points.size(), 4u);
    // SDL counts y down from the top, so 68 becomes 568 - 68 = 500, and the release at 88 becomes
    // 480.
    EXPECT_EQ(m_layer->points[0], (engine::Point{100, 500})); // y up from the bottom edge
    EXPECT_EQ(m_layer->points[3], (engine::Point{120, 480}));
}

TEST_F(InputTest, FingersAreTouchesAndObeyTheMultiTouchSwitch) {
    push(finger(SDL_FINGERDOWN, 11, 0.25f, 0.5f));
    push(finger(SDL_FINGERDOWN, 12, 0.75f, 0.5f));
    push(finger(SDL_FINGERUP, 11, 0.25f, 0.5f));
    push(finger(SDL_FINGERUP, 12, 0.75f, 0.5f));
    m_host->frame(1.0 / 60);
    EXPECT_EQ(m_layer->phases, "bbee");
    EXPECT_EQ(m_layer->points[0], (engine::Point{80, 284}));

    // Only the letters are cleared. The points keep their first four entries, so indexes into the
    // two no longer match.
    m_layer->phases.clear();
    engine::Director::instance().setMultiTouch(false);
    push(finger(SDL_FINGERDOWN, 21, 0.25f, 0.5f));
    push(finger(SDL_FINGERDOWN, 22, 0.75f, 0.5f));
    // The ignored finger lifts first, so a host that took its release for a touch would add an
    // extra "e".
    push(finger(SDL_FINGERUP, 22, 0.75f, 0.5f));
    push(finger(SDL_FINGERUP, 21, 0.25f, 0.5f));
    m_host->frame(1.0 / 60);
    EXPECT_EQ(m_layer->phases, "be") << "with multi-touch off only the first finger counts";
}

TEST_F(InputTest, EscapeBackspaceAndTheAndroidBackKeyAreTheBackKey) {
    push(key(SDLK_ESCAPE));
    push(key(SDLK_ESCAPE, /*repeat=*/true));
    push(key(SDLK_BACKSPACE));
    push(key(SDLK_AC_BACK));
    push(key(SDLK_SPACE));
    m_host->frame(1.0 / 60);
    // Five presses make three: the repeat of a held Escape and the space bar do not count.
    EXPECT_EQ(m_layer->backs, 3);
}

TEST_F(InputTest, MinimiseAndFocusLossAreBackgroundRestoreIsForeground) {
    Delegate delegate;
    engine::application().setDelegate(&delegate);
    push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)); // still in the background: not told twice
    push(windowEvent(SDL_WINDOWEVENT_RESTORED));
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    m_host->frame(1.0 / 60);
    // The delegate is a local, so it is taken out before it goes out of scope.
    engine::application().setDelegate(nullptr);
    // Minimise gives B, the focus loss after it nothing, restore F, then a focus loss on its own
    // gives B and the gain F.
    EXPECT_EQ(delegate.events, "BFBF");
}

TEST_F(InputTest, QuitEventEndsTheFrameLoop) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    push(e);
    EXPECT_FALSE(m_host->frame(1.0 / 60));
    EXPECT_TRUE(m_host->isQuitRequested());
}

TEST_F(HeadlessTest, HostInstallsItsServicesAndPutsTheOldOnesBack) {
    EXPECT_EQ(&engine::files(), &m_host->getFiles());
    EXPECT_EQ(engine::files().getWritableDir(), m_data.path() + "/");
    EXPECT_EQ(engine::settings().getPath(), m_data.file("settings.json"));
    // Kept as an address to compare with. The object is gone after the reset and must not be read
    // through it.
    engine::Files* mine = &m_host->getFiles();
    m_host.reset();
    EXPECT_NE(&engine::files(), mine);
}

TEST_F(HeadlessTest, FrameDeliversAnswersOfTheClientInstalledNow) {
    engine::RecordingHttpClient recorder;
    // Swaps the HTTP client after the host was built, so the frame has to look up the current one
    // and not hold on to its own.
    engine::ScopedServices scope({.http = &recorder});
    int calls = 0;
    engine::HttpRequest r;
    r.url = "http://collect.invalid/collect";
    r.callback = [&](const engine::HttpRequest&, const engine::HttpResponse&) { ++calls; };
    engine::http().send(std::move(r));
    // The answer is only queued here. The callback runs inside the next frame, which is why the
    // count is still 0 just below.
    recorder.respond(0, engine::HttpResponse{true, 200, {}, {}});
    EXPECT_EQ(calls, 0);
    m_host->frame(1.0 / 60);
    EXPECT_EQ(calls, 1);
}
