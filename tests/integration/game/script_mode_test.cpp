// The desktop program's script mode, run as a separate process.

#include "temp_dir.h"

#include <engine/render_texture.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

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

} // namespace

TEST(ScriptMode, TapsThroughTheSplashAndShowsTheTitleScreen) {
    const TempDir temp;
    const fs::path dir = temp.path();
    std::ofstream(dir / "play.txt") << "# the splash ignores taps; the title follows at 2.0 s\n"
                                    << "0.5 screenshot " << (dir / "splash.png").string() << "\n"
                                    << "1.0 tap 384 512\n"
                                    << "2.5 screenshot " << (dir / "title.png").string() << "\n"
                                    << "2.6 quit\n";
    const std::string command = program() + " --headless --data " + (dir / "data").string() + " --script " +
                                (dir / "play.txt").string() + " --trace " + (dir / "trace.txt").string() + " --log " +
                                (dir / "log.txt").string();
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << readAll(dir / "log.txt");

    const std::string trace = readAll(dir / "trace.txt");
    EXPECT_NE(trace.find("scene SplashScreen"), std::string::npos) << trace;
    EXPECT_NE(trace.find("scene Main_Screen"), std::string::npos) << trace;
    EXPECT_NE(trace.find("bridge com/glimmerfete/app/GlimmerActivity.call_multilang(\"10\")"), std::string::npos);
    EXPECT_NE(trace.find("audio playBackgroundMusic \"Main_music.mp3\""), std::string::npos);

    const engine::Image splash = engine::Image::fromFile((dir / "splash.png").string());
    const engine::Image title = engine::Image::fromFile((dir / "title.png").string());
    ASSERT_FALSE(splash.empty());
    ASSERT_EQ(title.width, splash.width);
    ASSERT_EQ(title.height, splash.height);
    EXPECT_GT(differingShare(splash, title), 0.3);
}

TEST(ScriptMode, ABadScriptIsRefusedWithTheLineAtFault) {
    const TempDir temp;
    const fs::path dir = temp.path();
    std::ofstream(dir / "bad.txt") << "0.5 tap 10\n";
    const std::string command =
        program() + " --headless --script " + (dir / "bad.txt").string() + " 2> " + (dir / "err.txt").string();
    const int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(readAll(dir / "err.txt").find("line 1: 'tap' needs x and y"), std::string::npos);
}
