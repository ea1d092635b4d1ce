// The game's screen flow as a child plays it, headless, every frame drawn at 640 x 1136: the wall
// time of every frame of every transition (from the event that starts it until the incoming screen
// has settled), and the steady frame cost of each screen once it runs.
// Prints one line per measure: "transition NAME MAX_MS FRAMES" and "screen NAME MEDIAN_MS MAX_MS".
// Usage: bench_flow [--assets DIR] [--quick] [--sdl-renderer]
#include "GameSession.h"
#include "Level_Screen.h"
#include "Main_Screen.h"
#include "Phase3_Dressup.h"
#include "SceneFactory.h"
#include "ScreenMetrics.h"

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

class Flow {
public:
    explicit Flow(const GameOptions& options) : m_session(options) {}
    bool ok() const { return m_session.isOk(); }
    GameSession& session() { return m_session; }

    // One frame; its wall time in ms.
    double frame() {
        const auto start = std::chrono::steady_clock::now();
        m_session.frame(kStep);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    std::vector<double> frames(double seconds) {
        std::vector<double> times;
        for (int i = 0, n = int(seconds * 60 + 0.5); i < n; ++i) times.push_back(frame());
        return times;
    }
    // A finger down at the centre of a node, lifted a frame later.
    void tapNode(const engine::Node& node) {
        const engine::Rect box = node.boundingBox();
        const engine::Point world = node.getParent()->convertToWorldSpace({box.midX(), box.midY()});
        const engine::Size win = engine::Director::instance().getWinSize();
        const engine::Point p = designToViewPoint(world.x * kDesignWidth / win.width, world.y * kDesignHeight / win.height);
        engine::Director::instance().touchesBegan({0}, {p});
        m_pending.push_back(frame());
        engine::Director::instance().touchesEnded({0}, {p});
    }
    void backKey() { engine::Director::instance().backKey(); }
    // The frames since the event (tap frames included) and for `seconds` more.
    void transition(const char* name, double seconds) {
        std::vector<double> times = frames(seconds);
        times.insert(times.end(), m_pending.begin(), m_pending.end());
        m_pending.clear();
        std::printf("transition %s %.2f %zu -> %s\n", name, *std::max_element(times.begin(), times.end()),
                    times.size(), runningScreenName().c_str());
    }
    void steady(const char* name, double seconds) {
        std::vector<double> times = frames(seconds);
        std::sort(times.begin(), times.end());
        std::printf("screen %s %.2f %.2f\n", name, times[times.size() / 2], times.back());
    }
    template <class T>
    T* layer() const {
        engine::Scene* scene = engine::Director::instance().getRunningScene();
        if (auto* t = dynamic_cast<engine::TransitionScene*>(scene)) scene = t->getInScene();
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<T*>(scene->getChildren().front().get());
    }

private:
    GameSession m_session;
    std::vector<double> m_pending;
};

} // namespace

int main(int argc, char** argv) {
    GameOptions options;
    options.host.headless = true;
    options.host.realAudio = false;
    options.host.pixelWidth = 640;
    options.host.pixelHeight = 1136;
    options.deviceLanguage = "en";
    bool quick = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--assets") == 0 && i + 1 < argc)
            options.host.assetDir = argv[++i];
        else if (std::strcmp(argv[i], "--quick") == 0)
            quick = true;
        else if (std::strcmp(argv[i], "--sdl-renderer") == 0)
            options.host.sdlRenderer = true;
        else
            return 2;
    }
    const auto data = std::filesystem::temp_directory_path() / ("glimmer-bench-flow-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    options.host.writableDir = data.string();
    engine::setLogToStderr(false);
    int status = 0;
    {
        Flow flow(options);
        if (!flow.ok()) return 1;
        const double settle = quick ? 0.5 : 1.0;
        flow.session().launch();
        std::vector<double> first = flow.frames(1.9);
        flow.transition("splash>title", 0.2 + settle);
        flow.steady("Main_Screen", 3.0); // until its touches are on
        const auto toLevel = [&] {
            if (auto* title = flow.layer<Main_Screen>()) flow.tapNode(*title->playButton);
            flow.transition("title>level(fade)", 1.0 + settle);
            flow.frames(3.0); // until its touches are on
        };
        toLevel();
        flow.steady("Level_Screen", quick ? 0.5 : 2.0);
        if (auto* level = flow.layer<Level_Screen>()) flow.tapNode(*level->backButton);
        flow.transition("level>title(round-0.1)", 0.1 + settle);
        flow.frames(3.0);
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
                std::fprintf(stderr, "bench_flow: no level screen before %s\n", p.name);
                status = 1;
                break;
            }
            flow.tapNode(*(level->*p.button));
            const std::string name = std::string("level>") + p.name + "(round)";
            flow.transition(name.c_str(), p.fade + settle);
            flow.frames(quick ? 1.0 : 4.0); // until its touches are on
            flow.steady(p.name, quick ? 0.5 : 2.0);
            if (std::strcmp(p.name, "Phase3_Dressup") == 0) break;
            flow.backKey();
            const std::string back = std::string(p.name) + ">level(back-key)";
            flow.transition(back.c_str(), settle);
            flow.frames(3.5);
        }
        if (auto* dress = flow.layer<Phase3_Dressup>()) {
            flow.tapNode(*dress->doneButton);
            flow.transition("dressup>photoShoot(round)", 3.0 + 1.5 + settle);
            flow.steady("photoShoot", quick ? 0.5 : 2.0);
            flow.frames(3.0);
            flow.backKey();
            flow.transition("photoShoot>level(back-key)", settle);
        }
        engine::Director::instance().reset();
    }
    std::filesystem::remove_all(data);
    return status;
}
