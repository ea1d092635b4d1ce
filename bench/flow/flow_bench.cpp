// The game's screen flow as a child plays it, headless, every frame drawn at 640 x 1136: the wall
// time of every frame of every transition of the flow (from the event that starts it until the
// incoming screen has settled), the frame cost of each screen once it runs and at its busiest, and
// how long a screenshot takes on each. As the game runs, a frame waits for the one before it to be
// drawn; with --finish each frame waits for its own drawing (glFinish), so that renderers without
// that bound (the SDL_Renderer fallback) have their drawing counted too.
// Prints one line per measure: "transition NAME MAX_MS FRAMES", "screen NAME MEDIAN_MS MAX_MS" and
// "screenshot NAME MS".
// Usage: bench_flow [--assets DIR] [--quick] [--sdl-renderer] [--finish]
#include "GameSession.h"
#include "GameState.h"
#include "LanguageSelection.h"
#include "Level_Screen.h"
#include "Main_Screen.h"
#include "Phase3_Dressup.h"
#include "Phase4_HiddenObject.h"
#include "SceneFactory.h"
#include "ScreenMetrics.h"
#include "photoShoot.h"

#include <SDL.h>
#include <engine/director.h>
#include <engine/log.h>
#include <engine/node.h>
#include <engine/scene.h>
#include <engine/transition.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr double kStep = 1.0 / 60;

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Plays frames and keeps the wall time of each since the last report (or wait).
class Flow {
public:
    Flow(const GameOptions& options, bool finish) : m_session(options) {
        if (finish) m_finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    }
    bool ok() const { return m_session.isOk(); }
    GameSession& session() { return m_session; }

    void frame() {
        const auto start = std::chrono::steady_clock::now();
        m_session.frame(kStep);
        if (m_finish) m_finish();
        m_times.push_back(msSince(start));
    }
    void run(double seconds) {
        for (int i = 0, n = int(seconds * 60 + 0.5); i < n; ++i) frame();
    }
    // Frames no measure keeps (a screen waiting for its touches, say).
    void wait(double seconds) {
        run(seconds);
        nextMeasure();
    }
    // Runs until a screen is built for the next scene (at most `seconds`): the frames before that
    // one are the outgoing screen's, that frame and those after it the next measure's.
    void runUntilSceneChange(double seconds) {
        for (int i = 0, n = int(seconds * 60 + 0.5); i < n && !engine::Director::instance().hasPendingScene(); ++i)
            frame();
        if (engine::Director::instance().hasPendingScene() && !m_times.empty()) {
            m_carried.push_back(m_times.back());
            m_times.pop_back();
        }
    }

    // Input at design points; each takes a frame (a tap lifts its finger after it).
    void down(float x, float y) { touch(&engine::Director::touchesBegan, x, y); }
    void move(float x, float y) { touch(&engine::Director::touchesMoved, x, y); }
    void up(float x, float y) { touch(&engine::Director::touchesEnded, x, y); }
    void tapNode(const engine::Node& node) {
        const engine::Rect box = node.boundingBox();
        const engine::Point world = node.getParent()->convertToWorldSpace({box.midX(), box.midY()});
        const engine::Size win = engine::Director::instance().getWinSize();
        const engine::Point p =
            designToViewPoint(world.x * kDesignWidth / win.width, world.y * kDesignHeight / win.height);
        engine::Director::instance().touchesBegan({0}, {p});
        frame();
        engine::Director::instance().touchesEnded({0}, {p});
    }
    void backKey() { engine::Director::instance().backKey(); }

    // The longest of the frames since the event and of `seconds` more.
    void transition(const char* name, double seconds) {
        run(seconds);
        std::printf("transition %s %.2f %zu -> %s\n", name, *std::max_element(m_times.begin(), m_times.end()),
                    m_times.size(), runningScreenName().c_str());
        nextMeasure();
    }
    // The median and the longest of the frames since the last measure, and `seconds` more; then
    // how long a screenshot of it takes (a frame's picture read back while frames are in flight).
    void screen(const std::string& name, double seconds) {
        run(seconds);
        std::vector<double> times = m_times;
        std::sort(times.begin(), times.end());
        if (!times.empty()) std::printf("screen %s %.2f %.2f\n", name.c_str(), times[times.size() / 2], times.back());
        const auto start = std::chrono::steady_clock::now();
        const bool shot = !m_session.host().screenshot().empty();
        std::printf("screenshot %s %.2f\n", name.c_str(), shot ? msSince(start) : -1.0);
        nextMeasure();
    }
    template <class T>
    T* layer() const {
        engine::Scene* scene = engine::Director::instance().getRunningScene();
        if (auto* t = dynamic_cast<engine::TransitionScene*>(scene)) scene = t->getInScene();
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<T*>(scene->getChildren().front().get());
    }

private:
    void touch(void (engine::Director::*deliver)(const std::vector<int>&, const std::vector<engine::Point>&), float x,
               float y) {
        (engine::Director::instance().*deliver)({0}, {designToViewPoint(x, y)});
        frame();
    }

    void nextMeasure() {
        m_times = std::move(m_carried);
        m_carried.clear();
    }

    GameSession m_session;
    void (*m_finish)() = nullptr;
    std::vector<double> m_times;
    std::vector<double> m_carried; // frames that belong to the next measure
};

// The spa at its busiest: the first mask brushed on, washed off under the shower, the drops left.
void spaShower(Flow& flow) {
    flow.down(220, 180); // the mask's tray item
    for (int stroke = 0; stroke < 256; ++stroke) flow.move(stroke % 2 == 0 ? 480 : 500, 560);
    flow.up(500, 560);
    flow.down(630, 150); // its shower
    flow.move(450, 620);
    flow.run(3.0);
    flow.up(450, 620);
    flow.run(1.0);
}

// The wardrobe from head to toe: a dress, a hair style, the accessories, shoes.
void dressUp(Flow& flow, Phase3_Dressup& d) {
    flow.tapNode(*d.dressItems1[1]);
    flow.run(0.5);
    flow.tapNode(*d.hairButton);
    flow.tapNode(*d.hairItems[4]);
    flow.run(1.5);
    flow.tapNode(*d.accessoriesButton);
    for (std::size_t item : {0, 1, 2, 3, 4, 5, 6, 7}) {
        flow.tapNode(*d.accessoryItems[item]);
        flow.run(0.5);
    }
    flow.tapNode(*d.shoesButton);
    flow.tapNode(*d.shoesItems[4]);
}

// Opens the language pop-up of a screen (measured as that screen's) and picks a language in it.
void pickLanguage(Flow& flow, const std::string& screen, const engine::Node& button,
                  const engine::WeakRef<LanguageSelection>& popup, int id) {
    flow.tapNode(button);
    flow.screen(screen + "(language-pop-up)", 1.0);
    if (popup) flow.tapNode(*popup->languageButtons[static_cast<std::size_t>(id)]);
}

} // namespace

int main(int argc, char** argv) {
    GameOptions options;
    options.host.headless = true;
    options.host.realAudio = false;
    options.host.pixelWidth = 640;
    options.host.pixelHeight = 1136;
    options.deviceLanguage = "en";
    bool quick = false, finish = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--assets") == 0 && i + 1 < argc)
            options.host.assetDir = argv[++i];
        else if (std::strcmp(argv[i], "--quick") == 0)
            quick = true;
        else if (std::strcmp(argv[i], "--sdl-renderer") == 0)
            options.host.sdlRenderer = true;
        else if (std::strcmp(argv[i], "--finish") == 0)
            finish = true;
        else
            return 2;
    }
    const auto data = std::filesystem::temp_directory_path() / ("glimmer-bench-flow-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    options.host.writableDir = data.string();
    engine::setLogToStderr(false);
    int status = 0;
    const auto lost = [&status](const char* where) {
        std::fprintf(stderr, "bench_flow: lost the way at %s (on %s)\n", where, runningScreenName().c_str());
        status = 1;
    };
    {
        Flow flow(options, finish);
        if (!flow.ok()) return 1;
        const double settle = quick ? 0.5 : 1.0;
        const double look = quick ? 0.5 : 2.0;
        flow.session().launch();
        flow.wait(1.9);
        flow.transition("splash>title", 0.2 + settle);
        flow.screen("Main_Screen", 3.0); // until its touches are on
        const auto toLevel = [&] {
            if (auto* title = flow.layer<Main_Screen>()) flow.tapNode(*title->playButton);
            flow.transition("title>level(fade)", 1.0 + settle);
            flow.wait(3.0); // until its touches are on
        };
        toLevel();
        flow.screen("Level_Screen", look);
        if (auto* level = flow.layer<Level_Screen>()) flow.tapNode(*level->backButton);
        flow.transition("level>title(round-0.1)", 0.1 + settle);
        flow.wait(3.0);
        toLevel();
        struct PhaseRun {
            const char* name;
            engine::Sprite* Level_Screen::*button;
            double fade;
        };
        const PhaseRun phases[] = {{"SpaView", &Level_Screen::spaButton, 1.5},
                                   {"Phase3_Make_Up", &Level_Screen::makeupButton, 1.5},
                                   {"Phase4_HiddenObject", &Level_Screen::hiddenButton, 1.5},
                                   {"Phase3_Dressup", &Level_Screen::dressupButton, 1.0}};
        for (const PhaseRun& p : phases) {
            auto* level = flow.layer<Level_Screen>();
            if (!level) {
                lost(p.name);
                break;
            }
            flow.tapNode(*(level->*p.button));
            flow.transition((std::string("level>") + p.name + "(round)").c_str(), p.fade + settle);
            flow.wait(4.0); // until its touches are on
            flow.screen(p.name, look);
            const std::string name = p.name;
            if (name == "SpaView") {
                spaShower(flow);
                flow.screen("SpaView(mask,shower,drops)", 0);
            } else if (name == "Phase4_HiddenObject") {
                // Every object found, a few in flight at once; the celebration leads back to the chooser.
                if (auto* room = flow.layer<Phase4_HiddenObject>())
                    for (engine::Sprite* object : room->objectSprites) {
                        flow.tapNode(*object);
                        flow.run(0.25);
                    }
                flow.runUntilSceneChange(8.0);
                flow.screen("Phase4_HiddenObject(flights,celebration)", 0);
                flow.transition("Phase4_HiddenObject>level(all-found,round)", 1.0 + settle);
                flow.wait(3.5);
                continue;
            } else if (name == "Phase3_Dressup") {
                if (auto* d = flow.layer<Phase3_Dressup>()) dressUp(flow, *d);
                flow.screen("Phase3_Dressup(dressing-up)", look);
                break;
            }
            flow.backKey();
            flow.transition((name + ">level(back-key)").c_str(), settle);
            flow.wait(3.5);
        }
        if (auto* wardrobe = flow.layer<Phase3_Dressup>()) {
            flow.tapNode(*wardrobe->doneButton);
            flow.transition("dressup>photoShoot(round)", 3.0 + 1.5 + settle);
            flow.screen("photoShoot", look);
            flow.wait(1.0);
            if (auto* shoot = flow.layer<photoShoot>()) flow.tapNode(*shoot->cameraHotspot);
            flow.screen("photoShoot(camera,print)", 3.0);
            flow.backKey();
            flow.transition("photoShoot>level(back-key)", settle);
            flow.wait(3.5);
        } else {
            lost("the dress-up's done button");
        }
        flow.backKey();
        flow.transition("level>title(back-key)", settle);
        flow.wait(3.0);
        if (auto* title = flow.layer<Main_Screen>())
            pickLanguage(flow, "Main_Screen", *title->languageButton, Multi, 1);
        flow.transition("title>title(language)", settle);
        flow.wait(3.0);
        toLevel();
        if (auto* level = flow.layer<Level_Screen>())
            pickLanguage(flow, "Level_Screen", *level->languageButton, Multi_level, 0);
        flow.transition("level>title(language)", settle);
        if (runningScreenName() != "Main_Screen") lost("the last language pick");
        engine::Director::instance().reset();
    }
    std::filesystem::remove_all(data);
    return status;
}
