// The scripted full round (round.txt, written by docs/screens/make_scripts.py): the desktop program
// plays the whole game as a child does, headless, and then in a real window, which must show the
// same screens. The headless run keeps its pictures and trace in round/headless of the build
// folder, where the window run finds them (CTest runs it first).

#include "counting.h"
#include "files.h"

#include <engine/image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoundFolder = GLIMMER_ROUND_DIR;
constexpr int kWidth = 320, kHeight = 568; // the game's own size: one pixel a point

// What must happen, and how often, while one screen of the round runs.
struct Expected {
    const char* needle;
    std::size_t times;
};

struct Visit {
    const char* scene;
    std::vector<Expected> events;
};

// The screens in the order the round reaches them, each with the events that show it was played.
const std::vector<Visit>& theRound() {
    static const std::vector<Visit> round = {
        {"SplashScreen", {}},
        {"Main_Screen", {}},
        {"engine::TransitionFade", {}},
        {"Level_Screen", {}},
        {"TransitionRoundFade", {}},
        // The page-1 towel's voice and the celebration's; the celebration opens the settings
        // panel, whose menu button alone leads on.
        {"SpaView", {{"audio playEffect \"MY FACE LOOKS MUCH BETTER .mp3\"", 2}}},
        {"Level_Screen", {}},
        {"TransitionRoundFade", {}},
        // One item of each category, each with its sparkle; the sixth opens the panel.
        {"Phase3_Make_Up", {{"audio playEffect \"make up sparkle.mp3\"", 6}}},
        {"Level_Screen", {}},
        {"TransitionRoundFade", {}},
        {"Phase3_Dressup", {{"audio playEffect \"AW I AM LOOKING SO PRETTY .mp3\"", 1}}},
        {"TransitionRoundFade", {}},
        {"photoShoot",
         {{"audio playEffect \"camera click.mp3\"", 1},
          {"log Image Captured Successfully", 1},
          {"bridge com/glimmerfete/app/AndroidJNI.SaveImageAndroidJNI()", 1}}},
        {"Level_Screen", {}},
        {"TransitionRoundFade", {}},
        // Ten thumbnails coloured, and the celebration once.
        {"Phase4_HiddenObject",
         {{"audio playEffect \"match sparkle.mp3\"", 10},
          {"log counter==10", 1},
          {"audio playEffect \"particle 2.mp3\"", 1}}},
        {"TransitionRoundFade", {}},
        {"Level_Screen", {}},
        {"TransitionRoundFade", {}},
        {"Main_Screen", {}},
    };
    return round;
}

// The pictures the script takes, in its order.
std::vector<std::string> screenshotNames() {
    static const std::regex screenshot(R"(^\S+ +screenshot +(\S+))");
    std::vector<std::string> names;
    std::istringstream in(readFile(GLIMMER_ROUND_SCRIPT));
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_search(line, m, screenshot)) names.push_back(m[1].str());
    }
    return names;
}

// One screen of the trace: its scene line and the lines that follow it up to the next.
struct SceneSpan {
    std::string scene; // with the time of its line
    std::vector<std::string> lines;
};

std::vector<SceneSpan> sceneSpans(const std::string& trace) {
    static const std::regex sceneLine(R"(^ *[0-9.]+ scene (.*)$)");
    std::vector<SceneSpan> spans;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_match(line, m, sceneLine))
            spans.push_back({line, {}});
        else if (!spans.empty())
            spans.back().lines.push_back(line);
    }
    return spans;
}

std::string sceneName(const SceneSpan& span) { return span.scene.substr(span.scene.find(" scene ") + 7); }

bool haveXvfbRun() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// Plays the round in `folder` (made afresh), headless or in a window; returns the exit code.
int playRound(const fs::path& folder, bool headless) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Screenshots go to the current folder. A window run gets an X server of its own where it can,
    // so that it opens on no one's desktop. It is not held to the display's refresh and plays its
    // sounds into no device. Under
    // the leak checker the GL driver's end-of-process allocations cannot be named, so the program
    // does not check leaks (the game tests do).
    std::string command = "cd '" + folder.string() + "' && ";
    if (!headless && haveXvfbRun()) command += "xvfb-run -a -s '-screen 0 1280x1024x24' ";
    command += std::string("env ASAN_OPTIONS=detect_leaks=0 SDL_RENDER_VSYNC=0 SDL_AUDIODRIVER=dummy ") +
               GLIMMER_DESKTOP_PROGRAM + (headless ? " --headless" : "") + " --size " + std::to_string(kWidth) + "x" +
               std::to_string(kHeight) + " --data data --script '" + GLIMMER_ROUND_SCRIPT +
               "' --trace trace.txt --log log.txt 2> errors.txt";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string problems(const fs::path& folder) { return readFile(folder / "errors.txt") + readFile(folder / "log.txt"); }

// How far two pictures are apart: the share of pixels with a channel more than `tolerance` off,
// and the largest channel difference; pictures of different sizes are wholly apart.
struct Difference {
    double share = 1;
    int worst = 255;
};

Difference difference(const engine::Image& a, const engine::Image& b, int tolerance) {
    if (a.width != b.width || a.height != b.height || a.empty()) return {};
    Difference d{0, 0};
    std::size_t off = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
        int pixelWorst = 0;
        for (std::size_t c = 0; c < 3; ++c) pixelWorst = std::max(pixelWorst, std::abs(a.rgba[i + c] - b.rgba[i + c]));
        d.worst = std::max(d.worst, pixelWorst);
        off += pixelWorst > tolerance;
    }
    d.share = double(off) / double(a.rgba.size() / 4);
    return d;
}

} // namespace

TEST(ScriptedRound, HeadlessReachesEveryScreen) {
    const fs::path folder = kRoundFolder / "headless";
    ASSERT_EQ(playRound(folder, true), 0) << problems(folder);

    const std::vector<SceneSpan> spans = sceneSpans(readFile(folder / "trace.txt"));
    std::vector<std::string> reached, expected;
    for (const SceneSpan& span : spans) reached.push_back(sceneName(span));
    for (const Visit& visit : theRound()) expected.push_back(visit.scene);
    ASSERT_EQ(reached, expected);
    for (std::size_t i = 0; i < spans.size(); ++i) {
        SCOPED_TRACE(spans[i].scene);
        for (const Expected& event : theRound()[i].events)
            EXPECT_EQ(countLines(spans[i].lines, event.needle), event.times) << event.needle;
    }
    std::istringstream log(readFile(folder / "log.txt"));
    for (std::string line; std::getline(log, line);) EXPECT_FALSE(isErrorLine(line)) << line;

    // Every screen's picture, each a new sight after the one before.
    const std::vector<std::string> names = screenshotNames();
    ASSERT_FALSE(names.empty());
    engine::Image before;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const engine::Image shot = engine::Image::fromFile((folder / name).string());
        ASSERT_EQ(shot.width, kWidth);
        ASSERT_EQ(shot.height, kHeight);
        if (!before.empty()) {
            EXPECT_GT(difference(before, shot, 8).share, 0.01) << "the same picture as before";
        }
        before = shot;
    }

    // The camera's picture went to the album, and the shared one is in the writable folder.
    std::size_t photos = 0;
    for (const auto& entry : fs::directory_iterator(folder / "data" / "photos"))
        photos += entry.path().extension() == ".png" && !engine::Image::fromFile(entry.path().string()).empty();
    EXPECT_EQ(photos, 1u);
    EXPECT_EQ(engine::Image::fromFile((folder / "data" / "Image_Save.png").string()).width, kWidth);
}

TEST(ScriptedRound, WindowShowsTheSameScreens) {
    if (!haveXvfbRun() && !std::getenv("DISPLAY"))
        GTEST_SKIP() << "no DISPLAY and no xvfb-run: the window run needs an X server";
    const fs::path headless = kRoundFolder / "headless";
    const fs::path window = kRoundFolder / "window";
    ASSERT_TRUE(fs::exists(headless / "trace.txt")) << "ScriptedRound.HeadlessReachesEveryScreen makes the pictures "
                                                       "to compare with; run it first";
    ASSERT_EQ(playRound(window, false), 0) << problems(window);

    // The same play: every scene at the same time.
    std::vector<std::string> windowScenes, headlessScenes;
    for (const SceneSpan& span : sceneSpans(readFile(window / "trace.txt"))) windowScenes.push_back(span.scene);
    for (const SceneSpan& span : sceneSpans(readFile(headless / "trace.txt"))) headlessScenes.push_back(span.scene);
    ASSERT_EQ(windowScenes, headlessScenes);

    // Both draw through the same GL renderer, which gives the same pixels in a window under Xvfb;
    // another rasteriser may place a few edge pixels differently, but anything the size of a
    // sparkle that is missing or moved is more than this.
    for (const std::string& name : screenshotNames()) {
        SCOPED_TRACE(name);
        const engine::Image expected = engine::Image::fromFile((headless / name).string());
        const engine::Image shot = engine::Image::fromFile((window / name).string());
        ASSERT_FALSE(expected.empty());
        ASSERT_EQ(shot.width, expected.width);
        ASSERT_EQ(shot.height, expected.height);
        const Difference d = difference(expected, shot, 8);
        EXPECT_LE(d.share, 0.001) << "worst channel difference " << d.worst;
    }
}
