// `cmake --install` of this build into a folder of its own, and the installed program started the
// way the desktop's menu starts it, from another folder, with no flag naming its folders.

#include "child_process.h"
#include "counting.h"
#include "files.h"
#include "png_header.h"
#include "temp_dir.h"
#include "x_display.h"

#include <engine/image.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

int run(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string quoted(const std::string& path) { return "'" + path + "'"; }

// The value of `key` in a desktop entry ("" when it has none).
std::string entryValue(const std::string& entry, const std::string& key) {
    std::istringstream in(entry);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return "";
}

// The program of an Exec value as a desktop reads it: the string's own escapes first, then the
// quoting of the argument.
std::string execProgram(const std::string& exec) {
    std::string unescaped;
    for (std::size_t i = 0; i < exec.size(); ++i)
        unescaped += exec[i] == '\\' && i + 1 < exec.size() ? exec[++i] : exec[i];
    if (unescaped.empty() || unescaped.front() != '"') return unescaped.substr(0, unescaped.find(' '));
    std::string program;
    for (std::size_t i = 1; i < unescaped.size() && unescaped[i] != '"'; ++i)
        program += unescaped[i] == '\\' && i + 1 < unescaped.size() ? unescaped[++i] : unescaped[i];
    return program;
}

// `cmake --install` of this build into `prefix`; its output goes to `log`.
int install(const fs::path& prefix, const fs::path& log) {
    return run(std::string(GLIMMER_CMAKE_COMMAND) + " --install " + quoted(GLIMMER_BUILD_DIR) + " --prefix " +
               quoted(prefix) + " > " + quoted(log) + " 2>&1");
}

// The id of a process whose program is `program`, 0 when none runs.
pid_t processRunning(const fs::path& program) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        if (fs::read_symlink(entry.path() / "exe", ec) == program) return pid_t(std::stoi(name));
    }
    return 0;
}

std::set<std::string> fileNames(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

} // namespace

TEST(Install, TheMenuEntryStartsTheInstalledProgramWhichFindsItsOwnFolders) {
    const TempDir top;
    const fs::path prefix = top.file("a prefix $HOME"); // blanks and a dollar: the entry must quote them
    ASSERT_EQ(install(prefix, top.file("install.txt")), 0) << readFile(top.file("install.txt"));

    // What a desktop looks for: the program, its assets, the menu entry and its icon.
    const fs::path program = prefix / "bin/glimmer-fete";
    EXPECT_NE(fs::status(program).permissions() & fs::perms::owner_exec, fs::perms::none);
    std::set<std::string> assets = fileNames(GLIMMER_ASSET_DIR);
    assets.erase("glimmer-fete.desktop");
    assets.erase("glimmer-fete.png");
    EXPECT_EQ(fileNames(prefix / "share/glimmer-fete"), assets);
    const PngHeader icon = readPngHeader((prefix / "share/icons/hicolor/256x256/apps/glimmer-fete.png").string());
    EXPECT_EQ(icon.width, 256);
    EXPECT_EQ(icon.height, 256);

    const fs::path entryFile = prefix / "share/applications/glimmer-fete.desktop";
    EXPECT_EQ(run("desktop-file-validate " + quoted(entryFile) + " > " + quoted(top.file("validate.txt")) + " 2>&1"), 0)
        << readFile(top.file("validate.txt"));
    const std::string entry = readFile(entryFile);
    EXPECT_EQ(entryValue(entry, "Icon"), "glimmer-fete");
    const std::string started = execProgram(entryValue(entry, "Exec"));
    ASSERT_EQ(started, program.string()) << entry;

    // Started from a folder of its own, with the user's data folder the only hint.
    const TempDir elsewhere;
    std::ofstream(elsewhere.file("play.txt")) << "0.5 screenshot splash.png\n"
                                                 "2.5 screenshot title.png\n";
    ASSERT_EQ(run("cd " + quoted(elsewhere.path()) +
                  " && ASAN_OPTIONS=detect_leaks=0 XDG_DATA_HOME=" + quoted(elsewhere.file("data")) + " " +
                  quoted(started) + " --headless --script play.txt --trace trace.txt --log log.txt > output.txt 2>&1"),
              0)
        << readFile(elsewhere.file("output.txt"));

    const std::string trace = readFile(elsewhere.file("trace.txt"));
    const std::size_t splash = trace.find("scene SplashScreen");
    const std::size_t title = trace.find("scene Main_Screen");
    EXPECT_NE(splash, std::string::npos) << trace;
    EXPECT_NE(title, std::string::npos) << trace;
    EXPECT_LT(splash, title);
    const std::string log = readFile(elsewhere.file("log.txt"));
    EXPECT_EQ(countLines(log, "assets from " + (prefix / "share/glimmer-fete/").string()), 1u) << log;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) EXPECT_FALSE(isErrorLine(line)) << line;
    EXPECT_TRUE(fs::exists(elsewhere.file("data/glimmer-fete/settings.json")));

    const engine::Image splashShot = engine::Image::fromFile(elsewhere.file("splash.png"));
    const engine::Image titleShot = engine::Image::fromFile(elsewhere.file("title.png"));
    ASSERT_FALSE(splashShot.empty());
    ASSERT_EQ(titleShot.width, splashShot.width);
    ASSERT_EQ(titleShot.height, splashShot.height);
    EXPECT_NE(titleShot.rgba, splashShot.rgba);
}

// The desktop's own launcher (GLib's, as the menus of GNOME and others use) reads the installed
// entry and opens the game's window; its close button ends the game cleanly.
TEST(Install, TheDesktopsLauncherOpensTheGameFromTheMenuEntry) {
    const PrivateXServer x(1280, 1024);
    if (!x.ok()) GTEST_SKIP() << "no Xvfb: the launch needs an X server of its own";
    // The launcher leaves the game behind when it exits: adopted here, it can be waited for.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const TempDir top;
    const fs::path prefix = top.file("menu prefix");
    ASSERT_EQ(install(prefix, top.file("install.txt")), 0) << readFile(top.file("install.txt"));
    const fs::path program = prefix / "bin/glimmer-fete";

    ChildProcess launcher(
        {{"gio", "launch", (prefix / "share/applications/glimmer-fete.desktop").string()},
         "/",
         {"XDG_DATA_HOME=" + top.file("data"), "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"},
         top.file("output.txt")});
    ASSERT_TRUE(launcher.waitForExit(std::chrono::seconds(20)));
    ASSERT_EQ(launcher.exitCode(), 0) << readFile(top.file("output.txt"));

    pid_t game = 0;
    XClient::Window window = 0;
    XClient client;
    ASSERT_TRUE(client.ok());
    for (int i = 0; i < 1000 && !window; ++i) {
        if (!game) game = processRunning(program);
        if (game) window = client.windowOf(game);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_NE(game, 0) << "no process runs " << program << "\n" << readFile(top.file("output.txt"));
    ASSERT_NE(window, 0u) << "the game opened no window\n" << readFile(top.file("output.txt"));
    // The window opens as the game starts; the line naming its folders follows.
    const std::string assetsLine = "assets from " + (prefix / "share/glimmer-fete/").string();
    std::string output;
    for (int i = 0; i < 1000 && countLines(output = readFile(top.file("output.txt")), "assets from ") == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(countLines(output, assetsLine), 1u) << output;

    client.close(window);
    int status = -1;
    for (int i = 0; i < 1000 && ::waitpid(game, &status, WNOHANG) != game; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(WIFEXITED(status)) << "the game did not stop when its window was closed";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(fs::exists(top.file("data/glimmer-fete/settings.json")));
}
