// A child's language pick killed at each step of its saving: at every fsync and every rename of
// every settings write of a run (strace stops the program there with SIGKILL), in a fresh folder
// and in one that holds an earlier pick. The next launch always shows the old choice or the new.

#include "counting.h"
#include "files.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <regex>
#include <string>

namespace {

// The title's language button, then French (id 1); the device speaks English (id 10).
constexpr const char* kPickFrench = "5.3 tap 83 735\n6.5 tap 380 819\nwait 7\n";
constexpr const char* kToTitle = "wait 2.5\n";
constexpr const char* kEarlierPick = R"({"format": "glimmer-fete settings", "version": 1,)"
                                     R"( "values": {"IsLocalAppLanguage": true, "MyMultiLanguageID": 3}})";

std::string program(const TempDir& dir, const std::string& script, const std::string& log) {
    std::ofstream(dir.file(script + ".txt")) << (script == "pick" ? kPickFrench : kToTitle);
    return std::string("env ASAN_OPTIONS=detect_leaks=0 ") + GLIMMER_DESKTOP_PROGRAM +
           " --headless --size 160x284 --language en --data " + dir.file("data") + " --script " +
           dir.file(script + ".txt") + " --log " + dir.file(log) + " 2>/dev/null";
}

int run(const std::string& command) { return std::system(command.c_str()); }

// The writable folder as a run starts: empty, or holding an earlier pick.
void prepareFolder(const TempDir& dir, bool earlierPick) {
    std::filesystem::create_directory(dir.file("data"));
    if (earlierPick) std::ofstream(dir.file("data/settings.json")) << kEarlierPick;
}

// How many times the pick's run makes `call`, from the same folder (what is already stored is
// not written again).
int countCalls(const char* call, bool earlierPick) {
    const TempDir dir;
    prepareFolder(dir, earlierPick);
    const std::string calls = dir.file("calls.txt");
    EXPECT_EQ(
        run("strace -f -qq -e trace=" + std::string(call) + " -o " + calls + " " + program(dir, "pick", "log.txt")), 0);
    return static_cast<int>(countLines(readFile(calls), std::string(call) + "("));
}

// The language the title screen shows at the next launch: "true 1", "false 10", ...
std::string languageAtNextLaunch(const TempDir& dir) {
    EXPECT_EQ(run(program(dir, "title", "next.txt")), 0);
    static const std::regex shown("LanguageID IsLocalAppLanguage (true|false) (-?[0-9]+)");
    const std::string log = readFile(dir.file("next.txt"));
    std::smatch m;
    if (!std::regex_search(log, m, shown)) return "none: " + log;
    return m[1].str() + " " + m[2].str();
}

} // namespace

struct KillPoint {
    const char* call;   // the system call the run is killed at, each time it is made
    const char* folder; // what the writable folder holds at the start
    bool existing;
    const char* before; // the language the next launch shows if the pick did not get through
};

void PrintTo(const KillPoint& point, std::ostream* out) { *out << point.call << " in " << point.folder; }

class SaveKill : public testing::TestWithParam<KillPoint> {};

TEST_P(SaveKill, TheNextLaunchShowsTheOldChoiceOrTheNew) {
    const KillPoint& point = GetParam();
    ASSERT_EQ(run("strace -f -qq -o /dev/null true"), 0) << "strace cannot trace here";
    const int calls = countCalls(point.call, point.existing);
    ASSERT_GE(calls, 1); // the pick is written
    for (int at = 1; at <= calls; ++at) {
        SCOPED_TRACE(std::string("killed at ") + point.call + " " + std::to_string(at));
        const TempDir dir;
        prepareFolder(dir, point.existing);
        const std::string call = point.call;
        const int status = run("strace -f -qq -o /dev/null -e trace=" + call + " -e inject=" + call +
                               ":signal=KILL:when=" + std::to_string(at) + " " + program(dir, "pick", "log.txt"));
        EXPECT_NE(status, 0) << "the run was not killed";
        const std::string shown = languageAtNextLaunch(dir);
        EXPECT_TRUE(shown == point.before || shown == "true 1") << shown;
        EXPECT_FALSE(std::filesystem::exists(dir.file("data/settings.json.damaged")));
    }
}

INSTANTIATE_TEST_SUITE_P(Saving, SaveKill,
                         testing::Values(KillPoint{"fsync", "Fresh", false, "false 10"},
                                         KillPoint{"fsync", "EarlierPick", true, "true 3"},
                                         KillPoint{"rename", "Fresh", false, "false 10"},
                                         KillPoint{"rename", "EarlierPick", true, "true 3"}),
                         [](const testing::TestParamInfo<KillPoint>& param) {
                             return std::string(param.param.call) + param.param.folder;
                         });
