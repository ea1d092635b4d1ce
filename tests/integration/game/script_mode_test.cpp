// The desktop program's script mode, run as a separate process.

#include "counting.h"
#include "files.h"
#include "temp_dir.h"

#include <engine/render_texture.h>
#include <engine/settings.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Share of pixels whose colour differs clearly between two pictures of one size.
double differingShare(const engine::Image& a, const engine::Image& b) {
    size_t differing = 0;
    for (size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
        int d = 0;
        for (int c = 0; c < 3; ++c) d += std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c]));
        differing += d > 60;
    }
    return double(differing) / double(a.rgba.size() / 4);
}

// The program as a child process. Under the leak checker the GL driver's end-of-process
// allocations cannot be named once it is unloaded, so the child does not check leaks; the game
// code it runs is leak-checked in the game tests, which keep the driver loaded.
std::string program() { return std::string("ASAN_OPTIONS=detect_leaks=0 ") + GLIMMER_DESKTOP_PROGRAM; }

struct Stamped {
    double time;
    std::string text;
};

// One headless run of a script in a folder of its own, with its log and trace; `options` come
// after those and override them.
class ScriptRun {
public:
    explicit ScriptRun(const std::string& script, const std::string& options = "") {
        std::ofstream(file("play.txt")) << script;
        const std::string command = program() + " --headless --data " + file("data") + " --script " + file("play.txt") +
                                    " --trace " + file("trace.txt") + " --log " + file("log.txt") + " " + options +
                                    " 2> " + file("errors.txt");
        m_status = std::system(command.c_str());
    }

    std::string file(const std::string& name) const { return m_dir.file(name); }
    /// The exit code, or -1 when the program did not exit by itself.
    int exitCode() const { return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1; }
    std::string log() const { return readFile(file("log.txt")); }
    std::string trace() const { return readFile(file("trace.txt")); }
    std::string errors() const { return readFile(file("errors.txt")) + log(); }

private:
    TempDir m_dir;
    int m_status = -1;
};

// The lines of a log or trace, each split into its time and its own text; a line without a
// time fails the test.
std::vector<Stamped> stampedLines(const std::string& text) {
    static const std::regex stamped(R"(^ *([0-9]+\.[0-9]{3}) (.*)$)");
    std::vector<Stamped> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, stamped)) {
            ADD_FAILURE() << "a line without its time: " << line;
            continue;
        }
        lines.push_back({std::stod(m[1].str()), m[2].str()});
    }
    return lines;
}

// The time of the first line that contains `needle`.
std::optional<double> timeOf(const std::vector<Stamped>& lines, const std::string& needle) {
    for (const Stamped& line : lines)
        if (line.text.find(needle) != std::string::npos) return line.time;
    return std::nullopt;
}

// The title screen is built by the splash's callback in the frame at 2.0 s.
constexpr const char* kTitleBuilt = "screen view \"Main Screen\" not sent";

} // namespace

TEST(ScriptMode, TapsThroughTheSplashAndShowsTheTitleScreen) {
    const TempDir shots;
    const ScriptRun run(std::string("# the splash ignores taps; the title follows at 2.0 s\n") + "0.5 screenshot " +
                        shots.file("splash.png") + "\n" + "1.0 tap 384 512\n" + "2.5 screenshot " +
                        shots.file("title.png") + "\n" + "2.6 quit\n");
    ASSERT_EQ(run.exitCode(), 0) << run.errors();

    const std::string trace = run.trace();
    EXPECT_NE(trace.find("scene SplashScreen"), std::string::npos) << trace;
    EXPECT_NE(trace.find("scene Main_Screen"), std::string::npos) << trace;
    EXPECT_NE(trace.find("bridge com/glimmerfete/app/GlimmerActivity.call_multilang(\"10\")"), std::string::npos);
    EXPECT_NE(trace.find("audio playBackgroundMusic \"Main_music.mp3\""), std::string::npos);

    const engine::Image splash = engine::Image::fromFile(shots.file("splash.png"));
    const engine::Image title = engine::Image::fromFile(shots.file("title.png"));
    ASSERT_FALSE(splash.empty());
    ASSERT_EQ(title.width, splash.width);
    ASSERT_EQ(title.height, splash.height);
    EXPECT_GT(differingShare(splash, title), 0.3);
}

TEST(ScriptMode, LogLinesStartWithTheScriptTimeAndReachTheTrace) {
    const ScriptRun run("wait 2.5\n");
    ASSERT_EQ(run.exitCode(), 0) << run.errors();
    const std::vector<Stamped> log = stampedLines(run.log());
    const std::vector<Stamped> trace = stampedLines(run.trace());

    EXPECT_EQ(timeOf(log, "height===568.000000, width===320.000000"), 0.0);
    EXPECT_EQ(timeOf(log, kTitleBuilt), 2.0);
    EXPECT_EQ(timeOf(trace, std::string("log Analytics: no host set, ") + kTitleBuilt), 2.0);
    for (const std::vector<Stamped>* lines : {&log, &trace}) {
        SCOPED_TRACE(lines == &log ? "log" : "trace");
        ASSERT_FALSE(lines->empty());
        for (std::size_t i = 1; i < lines->size(); ++i) EXPECT_LE((*lines)[i - 1].time, (*lines)[i].time);
        EXPECT_LE(lines->back().time, 2.5);
    }
    // Every log line is in the trace too, with its own time.
    std::size_t traced = 0;
    for (const Stamped& line : trace) traced += line.text.rfind("log ", 0) == 0;
    EXPECT_EQ(traced, log.size());
}

TEST(ScriptMode, DesktopBridgeAnswersEveryCallQuietly) {
    const ScriptRun run("wait 3\n");
    ASSERT_EQ(run.exitCode(), 0) << run.errors();
    const std::string trace = run.trace();
    // The calls are made (and traced), and none of them is logged as a failure.
    for (const char* call : {"engine/EngineSurfaceView.multitouchoff()", "app/GlimmerActivity.hideMore()",
                             "app/GlimmerActivity.showMore()", "app/GlimmerActivity.mainScreenTrue()"}) {
        SCOPED_TRACE(call);
        EXPECT_NE(trace.find(std::string("bridge com/glimmerfete/") + call), std::string::npos) << trace;
    }
    EXPECT_EQ(countLines(run.log(), "Failed to find"), 0u) << run.log();
}

TEST(ScriptMode, AQuotedArgumentKeepsItsBlanksHashAndEscapedQuotes) {
    const TempDir shots;
    const ScriptRun run("0.1 screenshot \"" + shots.file("a b #1.png") + "\"   # a comment after it\n" +
                        "0.2 screenshot \"" + shots.file("say \\\"cheese\\\".png") + "\"\n");
    ASSERT_EQ(run.exitCode(), 0) << run.errors();
    EXPECT_FALSE(engine::Image::fromFile(shots.file("a b #1.png")).empty());
    EXPECT_FALSE(engine::Image::fromFile(shots.file("say \"cheese\".png")).empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(shots.path()), fs::directory_iterator()), 2);
}

TEST(ScriptMode, WaitRunsTheFramesUpToItsTimeAndTheLastFrameRuns) {
    struct Case {
        const char* name;
        const char* script;
        const char* line;           // a log line the run must or must not reach
        std::optional<double> time; // its time; none: not reached
    };
    const Case cases[] = {
        {"quit in the frame that builds the title", "2 quit\n", kTitleBuilt, 2.0},
        {"wait up to that frame", "wait 2\n", kTitleBuilt, 2.0},
        {"quit a frame earlier", "1.98 quit\n", kTitleBuilt, std::nullopt},
        {"events after a quit are not run", "1 quit\nwait 3\n", kTitleBuilt, std::nullopt},
        {"a tap as the last event still lifts its finger", "5.6 tap 100 100\n", "touch ended at", 5.6 + 1.0 / 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScriptRun run(c.script);
        ASSERT_EQ(run.exitCode(), 0) << run.errors();
        const std::vector<Stamped> log = stampedLines(run.log());
        const std::optional<double> reached = timeOf(log, c.line);
        ASSERT_EQ(reached.has_value(), c.time.has_value()) << run.log();
        if (!c.time) continue;
        EXPECT_NEAR(*reached, *c.time, 0.0005);
        EXPECT_NEAR(log.back().time, *c.time, 0.0005) << "frames ran past the script's end";
    }
}

TEST(ScriptMode, ALostDrawingContextKeepsTheRunningSceneAndItsPicture) {
    const TempDir shots;
    const ScriptRun run("0.5 screenshot " + shots.file("before.png") + "\n0.6 contextlost\n0.7 screenshot " +
                        shots.file("after.png") + "\nwait 2.5\n");
    ASSERT_EQ(run.exitCode(), 0) << run.errors();

    EXPECT_EQ(timeOf(stampedLines(run.log()), "render device reset"), 0.6) << run.log();
    // The splash stays, and its timer still leads to the title at the usual time.
    const std::string trace = run.trace();
    EXPECT_EQ(countLines(trace, "scene SplashScreen"), 1u) << trace;
    EXPECT_EQ(timeOf(stampedLines(trace), "scene Main_Screen"), std::optional<double>(2.017)) << trace;

    const engine::Image before = engine::Image::fromFile(shots.file("before.png"));
    const engine::Image after = engine::Image::fromFile(shots.file("after.png"));
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(after.rgba.size(), before.rgba.size());
    EXPECT_EQ(differingShare(before, after), 0.0);
}

TEST(ScriptMode, VideoAdReportsShowTheMessageBoxAndStoreTheirSetting) {
    struct Case {
        const char* command;
        const char* message;
        bool available;
    };
    const Case cases[] = {
        {"adavailable", "AdColony ad Available", true},
        {"adshown", "AdColony Video Compelte", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const ScriptRun run(std::string("0.5 ") + c.command + "\nwait 1\n");
        ASSERT_EQ(run.exitCode(), 0) << run.errors();
        const std::string shown = std::string("message box: ") + c.message + ": " + c.message;
        EXPECT_EQ(timeOf(stampedLines(run.log()), shown), 0.5) << run.log();
        EXPECT_EQ(countLines(run.trace(), "scene "), 1u) << "the splash keeps running";
        const engine::SettingsStore stored(run.file("data/settings.json"), "glimmer-fete settings");
        EXPECT_EQ(stored.getBool("isAdColonyAdAvailable", !c.available), c.available);
    }
}

TEST(ScriptMode, ABadScriptIsRefusedWithTheLineAtFault) {
    const ScriptRun run("# a comment\n0.5 back\n1.0 tap 10\n");
    EXPECT_EQ(run.exitCode(), 2);
    EXPECT_NE(run.errors().find("line 3: 'tap' needs x and y"), std::string::npos) << run.errors();
}

TEST(ScriptMode, WhatTheProgramCannotDoIsRefusedUpFrontOrFailsTheRun) {
    const TempDir empty;
    const struct {
        const char* name;
        std::string options;
        int exitCode;
        std::string says;
    } cases[] = {
        {"assets without the game's pictures", "--assets " + empty.path(), 2,
         "does not hold the game's pictures (no splash_brimble.png)"},
        {"a folder as the script", "--script " + empty.path(), 2, "it is a directory"},
        {"a script that never ends", "--script /dev/zero", 2, "it is longer than 16777216 bytes"},
        {"a size with junk", "--size 640x1136junk", 2, "--size wants WxH"},
        {"a log on a full disk", "--log /dev/full", 1, "cannot write /dev/full: No space left on device"},
        {"a trace on a full disk", "--trace /dev/full", 1, "cannot write /dev/full: No space left on device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScriptRun run("wait 0.5\n", c.options);
        EXPECT_EQ(run.exitCode(), c.exitCode);
        EXPECT_EQ(countLines(run.errors(), c.says), 1u) << run.errors();
    }
}

// A run that is killed keeps every line logged before: the one time a log is needed.
TEST(ScriptMode, AKilledRunLeavesItsLog) {
    const TempDir dir;
    std::ofstream(dir.file("play.txt")) << "wait 80000\n";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        const std::string data = dir.file("data"), script = dir.file("play.txt"), log = dir.file("log.txt");
        ::execl(GLIMMER_DESKTOP_PROGRAM, GLIMMER_DESKTOP_PROGRAM, "--headless", "--size", "160x284", "--data",
                data.c_str(), "--script", script.c_str(), "--log", log.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Until the title screen has been built, which is logged at 2 s of the script's time.
    for (int tries = 0; tries < 600 && readFile(dir.file("log.txt")).find(kTitleBuilt) == std::string::npos; ++tries)
        ::usleep(50 * 1000);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it was killed";
    const std::string log = readFile(dir.file("log.txt"));
    EXPECT_NE(log.find("height===568.000000, width===320.000000"), std::string::npos) << log;
    EXPECT_NE(log.find(kTitleBuilt), std::string::npos) << log;
}
