/*
 * These tests run the audio tool as a separate process on a small set of sources and judge it by
 * its output text, exit status and the files it leaves. The fixture gives each test its own
 * directory tree under the system's temporary path, filled with one voice line, two effects and
 * one score. A test then rewrites a source or removes an output, runs the tool again and checks
 * what changed. Successive runs within a test share the same out and work directories, so the
 * order of the steps matters.
 */
#include "process.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace assetgen::audio {
namespace {

// Everything lives below m_root: src holds the inputs, out the rendered files and work is handed
// to the tool through --work.
class Tool : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's own name is part of the path, so tests of this fixture don't share files.
        m_root = fs::temp_directory_path() /
                 ("assetgen-audio-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed never reaches TearDown, and old outputs left here would upset the
        // counts of rendered files.
        fs::remove_all(m_root);
        fs::create_directories(m_root / "src" / "effects");
        fs::create_directories(m_root / "src" / "music");
        // One voice line, two effects and one score make the 4 files the tests count. The space
        // before .mp3 belongs to the file name and is what a later step renames.
        write("voices.txt", "TIME TO DRESS UP .mp3 | Time to dress up!\n");
        write("effects/effects.txt", "[tick.mp3]\nat 0 synth 0.1 sine 880 fade q 0.003 0.1 0.08\n"
                                     "[chime.mp3]\nat 0 synth 0.3 sine 1046.5 fade l 0.003 0.3 0.29\n"
                                     "at 0.5 synth 0.3 sine 1318.5 fade l 0.003 0.3 0.29\nmix pad 0 0.1 reverb 30\n");
        write("music/Tune.score", "tempo 120\nmeter 4\ntail 4\ntrack a program 89 gate 1\n"
                                  "section A\na | c4+e4+g4:4 | a3+c4+e4:4 |\nform A\n");
    }
    void TearDown() override { fs::remove_all(m_root); }

    // Opening the stream empties an existing file, so a second call replaces a source. The
    // temporary stream closes at the end of the statement, which puts the text on disk before the
    // tool is started.
    void write(const std::string& name, const std::string& text) { std::ofstream(m_root / "src" / name) << text; }
    // A file that can't be opened gives an empty string, which fails the size check in the first
    // test.
    std::string read(const std::string& name) {
        std::ifstream in(m_root / "out" / name, std::ios::binary);
        std::ostringstream data;
        data << in.rdbuf();
        return data.str();
    }
    double seconds(const std::string& name) {
        const std::string stats = runChecked({"sox", (m_root / "out" / name).string(), "-n", "stats"});
        // The number follows the 8 characters of the label, and strtod skips the blanks between
        // them. Without the label the result is 0, which fails the lower bounds the tests set.
        const auto at = stats.find("Length s");
        return at == std::string::npos ? 0.0 : std::strtod(stats.c_str() + at + 8, nullptr);
    }
    std::string tool(std::vector<std::string> extra = {}) {
        std::vector<std::string> argv = {GLIMMER_AUDIO_TOOL,        "--src",  (m_root / "src").string(), "--out",
                                         (m_root / "out").string(), "--work", (m_root / "work").string()};
        argv.insert(argv.end(), extra.begin(), extra.end());
        return runChecked(argv);
    }

    fs::path m_root;
};

TEST_F(Tool, RendersOnlyWhatChangedAndSameBytesEachTime) {
    // The directory has to exist before the first run so that a foreign file can be planted in it.
    fs::create_directories(m_root / "out");
    std::ofstream(m_root / "out" / "title.png") << "not ours";
    EXPECT_NE(tool().find("rendered 4 of 4 files"), std::string::npos);
    for (const char* name : {"TIME TO DRESS UP .mp3", "tick.mp3", "chime.mp3", "Tune.mp3"}) {
        EXPECT_GT(read(name).size(), 1000u) << name;
    }
    // The second layer starts 0.5 s in and lasts 0.3 s, then 0.1 s of reverb pad.
    EXPECT_GE(seconds("chime.mp3"), 0.9);
    // The upper bound leaves less than 0.1 s for what MP3 encoding adds to the 0.5 + 0.3 + 0.1 =
    // 0.9 s.
    EXPECT_LT(seconds("chime.mp3"), 1.0);
    // The tune loops at its last bar line, 2 bars of 2 s; the MP3 adds under 0.1 s of padding.
    EXPECT_GE(seconds("Tune.mp3"), 4.0);
    // At tempo 120 a beat lasts 0.5 s, so a bar of 4 beats lasts 2 s and the form of one two-bar
    // section 4 s.
    EXPECT_LT(seconds("Tune.mp3"), 4.1);
    // Both files are kept from the first run, before any source changes: tick to show that its
    // bytes differ later, chime to show that they come back the same.
    const std::string chime = read("chime.mp3");
    const std::string tick = read("tick.mp3");
    EXPECT_NE(tool().find("all 4 files up to date"), std::string::npos);

    // A changed recipe re-renders that file alone.
    write("effects/effects.txt", "[tick.mp3]\nat 0 synth 0.1 sine 660 fade q 0.003 0.1 0.08\n"
                                 "[chime.mp3]\nat 0 synth 0.3 sine 1046.5 fade l 0.003 0.3 0.29\n"
                                 "at 0.5 synth 0.3 sine 1318.5 fade l 0.003 0.3 0.29\nmix pad 0 0.1 reverb 30\n");
    // Only the frequency of tick differs, 880 against 660, so the chime recipe in the same file
    // must not count as changed.
    const std::string changed = tool();
    EXPECT_NE(changed.find("rendered 1 of 4 files"), std::string::npos) << changed;
    EXPECT_NE(changed.find("\"tick.mp3\""), std::string::npos);
    EXPECT_NE(read("tick.mp3"), tick);

    // A renamed voice line replaces its old file.
    write("voices.txt", "TIME TO DRESS UP.mp3 | Time to dress up!\n");
    // The spoken text is the same and only the file name loses its space, yet this counts as one
    // rendering.
    const std::string renamed = tool();
    EXPECT_NE(renamed.find("rendered 1 of 4 files"), std::string::npos) << renamed;
    EXPECT_FALSE(fs::exists(m_root / "out" / "TIME TO DRESS UP .mp3"));
    EXPECT_TRUE(fs::exists(m_root / "out" / "TIME TO DRESS UP.mp3"));
    // Clearing out the old voice file must leave alone a file the tool did not make.
    EXPECT_TRUE(fs::exists(m_root / "out" / "title.png"));

    // A lost output comes back, byte for byte.
    fs::remove(m_root / "out" / "chime.mp3");
    EXPECT_NE(tool().find("rendered 1 of 4 files"), std::string::npos);
    EXPECT_EQ(read("chime.mp3"), chime);
}

TEST_F(Tool, ReportFlagsWhatFallsOutsideTheLimits) {
    tool();
    // This goes through run, not runChecked, because a report that finds problems exits with
    // status 1 and the test needs both that status and the text.
    auto report = [&] {
        return run(
            {GLIMMER_AUDIO_TOOL, "--src", (m_root / "src").string(), "--out", (m_root / "out").string(), "--report"});
    };
    // The 4 s tune is shorter than the minute a looping piece needs; everything else passes.
    const RunResult fine = report();
    EXPECT_EQ(fine.status, 1);
    EXPECT_NE(fine.output.find("music shorter than 60 s"), std::string::npos) << fine.output;
    EXPECT_NE(fine.output.find("1 of 1 lines heard exactly"), std::string::npos) << fine.output;
    EXPECT_NE(fine.output.find("1 problem(s)"), std::string::npos) << fine.output;

    // A line that says other words than it should, and an effect as loud as the voice.
    write("voices.txt", "TIME TO DRESS UP .mp3 | Bananas are yellow | Time to dress up!\n");
    // The added level line applies to tick alone; chime keeps its recipe and must not add a
    // problem to the total.
    write("effects/effects.txt", "[tick.mp3]\nat 0 synth 0.1 sine 880 fade q 0.003 0.1 0.08\nlevel -12\n"
                                 "[chime.mp3]\nat 0 synth 0.3 sine 1046.5 fade l 0.003 0.3 0.29\n"
                                 "at 0.5 synth 0.3 sine 1318.5 fade l 0.003 0.3 0.29\nmix pad 0 0.1 reverb 30\n");
    // The outputs must be rendered from the new sources first, since the report is about the files
    // in out.
    tool();
    const RunResult flawed = report();
    EXPECT_EQ(flawed.status, 1);
    EXPECT_NE(flawed.output.find("misheard"), std::string::npos) << flawed.output;
    EXPECT_NE(flawed.output.find("too close to the voice"), std::string::npos) << flawed.output;
    // The tune, the line, the effect, and the average word error rate.
    EXPECT_NE(flawed.output.find("4 problem(s)"), std::string::npos) << flawed.output;
}

// The first layer is well formed and the second has an unknown word where the wave type stands.
// The message must repeat that word so that the faulty recipe can be found.
TEST_F(Tool, StopsOnABrokenRecipeNamingTheLine) {
    write("effects/effects.txt", "[tick.mp3]\nat 0 synth 0.1 sine 880\nat 0.1 synth 0.1 wobble 3\n");
    const RunResult result = run({GLIMMER_AUDIO_TOOL, "--src", (m_root / "src").string(), "--out",
                                  (m_root / "out").string(), "--work", (m_root / "work").string()});
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.output.find("wobble"), std::string::npos) << result.output;
}

TEST_F(Tool, RefusesVoiceLinesOfOddLength) {
    // The first text is too short to fill 0.4 s when spoken, and the sixteen numbers take longer
    // than 6 s.
    for (const char* words : {"Oh", "One, two, three, four, five, six, seven, eight, nine, ten, eleven, twelve, "
                                    "thirteen, fourteen, fifteen, sixteen."}) {
        write("voices.txt", std::string("LINE.mp3 | ") + words + "\n");
        const RunResult result = run({GLIMMER_AUDIO_TOOL, "--src", (m_root / "src").string(), "--out",
                                      (m_root / "out").string(), "--work", (m_root / "work").string()});
        EXPECT_NE(result.status, 0) << words;
        EXPECT_NE(result.output.find("must last 0.4 to 6 s"), std::string::npos) << result.output;
        // A refused line must leave no file behind, as a later run or a report could take it for a
        // good one.
        EXPECT_FALSE(fs::exists(m_root / "out" / "LINE.mp3"));
    }
}

} // namespace
} // namespace assetgen::audio
