// Every file a round of play opens, broken one at a time (missing, cut in half, garbage, empty):
// the desktop program plays the whole round without crashing or hanging, and says what is wrong
// with the file in one clear line. The list of files is recorded from a traced round by
// scripts/record-round-assets.sh; GLIMMER_DAMAGED_ASSETS=all breaks every file every way (CI
// breaks each file one way, the way turning with the file's place in the list).

#include "counting.h"
#include "files.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

enum class Damage { Missing, Half, Garbage, Empty };

const char* nameOf(Damage d) {
    switch (d) {
    case Damage::Missing: return "Missing";
    case Damage::Half: return "Half";
    case Damage::Garbage: return "Garbage";
    case Damage::Empty: return "Empty";
    }
    return "";
}

void PrintTo(Damage d, std::ostream* out) { *out << nameOf(d); }

std::vector<std::string> roundAssets() {
    std::vector<std::string> names;
    std::ifstream in(GLIMMER_ROUND_ASSETS);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line.front() != '#') names.push_back(line);
    return names;
}

// The log's lines without their times.
std::vector<std::string> logTexts(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        const auto blank = line.find_first_not_of(' ');
        const auto text = line.find(' ', blank == std::string::npos ? 0 : blank);
        lines.push_back(text == std::string::npos ? line : line.substr(text + 1));
    }
    return lines;
}

bool printable(const std::string& line) {
    for (unsigned char c : line)
        if (c < 0x20 || c >= 0x7f) return false;
    return true;
}

// The asset folder as links to the real files; one of them can be swapped for a damaged copy.
class AssetFarm {
public:
    AssetFarm() {
        for (const auto& entry : fs::directory_iterator(GLIMMER_ASSET_DIR))
            fs::create_symlink(entry.path(), m_dir.file(entry.path().filename().string()));
    }
    const std::string& path() const { return m_dir.path(); }

    void damage(const std::string& name, Damage how) {
        const fs::path real = fs::path(GLIMMER_ASSET_DIR) / name;
        const std::string bytes = readFile(real);
        fs::remove(m_dir.file(name));
        if (how == Damage::Missing) return;
        std::string content;
        if (how == Damage::Half) content = bytes.substr(0, bytes.size() / 2);
        if (how == Damage::Garbage) {
            std::mt19937 dice(static_cast<unsigned>(std::hash<std::string>()(name)));
            content.resize(bytes.size());
            for (char& c : content) c = static_cast<char>(dice());
        }
        writeFile(m_dir.file(name), content);
    }

    void repair(const std::string& name) {
        fs::remove(m_dir.file(name));
        fs::create_symlink(fs::path(GLIMMER_ASSET_DIR) / name, m_dir.file(name));
    }

private:
    TempDir m_dir;
};

struct RoundRun {
    int exitCode = -1; // -1: did not exit by itself (a crash, a sanitizer's abort, the time-out)
    std::string log;
    std::string errors;
};

// Sound files are opened only where there is sound: the round is played with SDL's dummy sound
// driver on an off-screen window for them, headless (much faster: nothing is drawn) for the rest.
bool isSound(const std::string& name) { return name.ends_with(".mp3"); }

// The round, played by the desktop program.
RoundRun playRound(const std::string& assets, bool withSound) {
    const TempDir dir;
    const std::string command = std::string(withSound ? "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " : "") +
                                "ASAN_OPTIONS=detect_leaks=0 timeout -k 5 120 " GLIMMER_DESKTOP_PROGRAM +
                                (withSound ? "" : " --headless") + " --size 160x284 --assets '" + assets + "' --data " +
                                dir.file("data") + " --script " GLIMMER_ROUND_SCRIPT " --log " + dir.file("log.txt") +
                                " 2> " + dir.file("errors.txt");
    const int status = std::system(command.c_str());
    RoundRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.log = readFile(dir.file("log.txt"));
    run.errors = readFile(dir.file("errors.txt"));
    return run;
}

class DamagedAsset : public testing::TestWithParam<Damage> {
protected:
    static void SetUpTestSuite() {
        AssetFarm farm;
        for (const bool withSound : {false, true}) {
            const RoundRun clean = playRound(farm.path(), withSound);
            ASSERT_EQ(clean.exitCode, 0) << clean.errors << clean.log;
            for (const std::string& line : logTexts(clean.log)) cleanLines(withSound).insert(line);
        }
    }
    // The lines of the round with every file as it should be.
    static std::set<std::string>& cleanLines(bool withSound) {
        static std::set<std::string> lines[2];
        return lines[withSound];
    }
};

} // namespace

TEST(RoundAssets, TheListNamesFilesOfTheAssetFolder) {
    const std::vector<std::string> names = roundAssets();
    ASSERT_GT(names.size(), 10u) << GLIMMER_ROUND_ASSETS;
    for (const std::string& name : names)
        EXPECT_TRUE(fs::is_regular_file(fs::path(GLIMMER_ASSET_DIR) / name))
            << name << " is gone: rerun scripts/record-round-assets.sh";
}

TEST_P(DamagedAsset, TheRoundPlaysOnAndOneLineSaysWhatIsWrong) {
    const Damage how = GetParam();
    const bool all =
        std::getenv("GLIMMER_DAMAGED_ASSETS") && std::string(std::getenv("GLIMMER_DAMAGED_ASSETS")) == "all";
    const std::vector<std::string> names = roundAssets();
    AssetFarm farm;
    int runs = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!all && i % 4 != static_cast<std::size_t>(how)) continue;
        const std::string& name = names[i];
        SCOPED_TRACE(name);
        farm.damage(name, how);
        const RoundRun run = playRound(farm.path(), isSound(name));
        farm.repair(name);
        ++runs;
        if (run.exitCode == 2 && how == Damage::Missing) {
            // The program may refuse an asset folder up front; then its one line names the file.
            EXPECT_EQ(countLines(run.errors, "(no " + name + ")"), 1u) << run.errors;
            continue;
        }
        EXPECT_EQ(run.exitCode, 0) << run.errors << run.log;
        if (run.exitCode != 0) continue;

        std::vector<std::string> news;
        std::size_t naming = 0;
        for (const std::string& line : logTexts(run.log)) {
            EXPECT_TRUE(printable(line)) << "raw bytes in the log: " << line;
            if (cleanLines(isSound(name)).count(line)) continue;
            news.push_back(line);
            naming += line.find(name) != std::string::npos;
        }
        std::string said;
        for (const std::string& line : news) said += "  " + line + "\n";
        EXPECT_LE(naming, 1u) << said;
        if (how == Damage::Missing || how == Damage::Empty) {
            EXPECT_EQ(naming, 1u) << said;
        }
        for (const std::string& line : news) {
            if (line.find(name) == std::string::npos) continue;
            EXPECT_NE(line.find(farm.path() + "/" + name), std::string::npos) << "no path: " << line;
            const char* word = how == Damage::Missing ? "missing" : "damaged";
            EXPECT_NE(line.find(word), std::string::npos) << "not said to be " << word << ": " << line;
        }
    }
    RecordProperty("runs", runs);
}

INSTANTIATE_TEST_SUITE_P(Round, DamagedAsset,
                         testing::Values(Damage::Missing, Damage::Half, Damage::Garbage, Damage::Empty),
                         [](const testing::TestParamInfo<Damage>& param) { return nameOf(param.param); });
