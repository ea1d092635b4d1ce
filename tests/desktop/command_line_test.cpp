// The desktop program's flags, its log and trace files and its last word on a crash.

#include "CommandLine.h"
#include "StampedFile.h"
#include "Termination.h"
#include "files.h"
#include "temp_dir.h"

#include <engine/log.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Puts a program name in front as argv[0], so the cases list only flags. args is a copy, so the
// caller's list stays as it was. No null pointer follows the last argument: the parser has to stop
// at the count.
std::optional<CommandLine> parse(std::vector<const char*> args) {
    args.insert(args.begin(), "glimmer-fete");
    return parseCommandLine(static_cast<int>(args.size()), args.data());
}

} // namespace

TEST(CommandLine, ReadsEachFlagsValue) {
    // The values all differ, so one that lands in the wrong field shows up below.
    const auto cl = parse({"--headless",
                           "--size",
                           "160x284",
                           "--seed",
                           "0x1f",
                           "--analytics-host",
                           "127.0.0.1:8080",
                           "--tracking-id",
                           "UA-1",
                           "--app-id",
                           "org.example",
                           "--assets",
                           "a",
                           "--data",
                           "d",
                           "--language",
                           "fr",
                           "--script",
                           "s.txt",
                           "--log",
                           "l.txt",
                           "--trace",
                           "t.txt",
                           "--no-viewer"});
    // An assertion, because cl is dereferenced from here on.
    ASSERT_TRUE(cl);
    EXPECT_TRUE(cl->game.host.headless);
    EXPECT_EQ(cl->game.host.pixelWidth, 160);
    EXPECT_EQ(cl->game.host.pixelHeight, 284);
    // Seeds may be written in hexadecimal: 0x1f is 16 + 15 = 31.
    EXPECT_EQ(cl->game.seed, 31u);
    EXPECT_EQ(cl->analytics.host, "127.0.0.1:8080");
    EXPECT_EQ(cl->analytics.trackingId, "UA-1");
    EXPECT_EQ(cl->analytics.applicationId, "org.example");
    EXPECT_EQ(cl->game.host.assetDir, "a");
    EXPECT_EQ(cl->game.host.writableDir, "d");
    EXPECT_EQ(cl->game.deviceLanguage, "fr");
    EXPECT_EQ(cl->script, "s.txt");
    EXPECT_EQ(cl->logFile, "l.txt");
    EXPECT_EQ(cl->traceFile, "t.txt");
    EXPECT_FALSE(cl->openViewer);
    // This is 2^64 - 1, the largest 64-bit seed. Passing it through a signed or narrower type
    // would change it.
    EXPECT_EQ(parse({"--seed", "18446744073709551615"})->game.seed, 18446744073709551615u);
}

TEST(CommandLine, AWrongValueIsRefusedWithWhatTheFlagWants) {
    // says is a part of the message, not the whole. Sizes fail on text after the number, a missing
    // height, a minus sign, a picture as small as 8x8 and a width beyond int. The seed
    // 18446744073709551616 is 2^64, one more than fits, and a bare 0x has no digits.
    const struct {
        std::vector<const char*> args;
        const char* says;
    } cases[] = {
        {{"--size", "640x1136junk"}, "--size wants WxH"},
        {{"--size", "640x"}, "--size wants WxH"},
        {{"--size", "-640x1136"}, "--size wants WxH"},
        {{"--size", "8x8"}, "--size wants WxH"},
        {{"--size", "99999999999x1136"}, "--size wants WxH"},
        {{"--seed", "12abc"}, "--seed wants a whole number"},
        {{"--seed", "-1"}, "--seed wants a whole number"},
        {{"--seed", ""}, "--seed wants a whole number"},
        {{"--seed", "0x"}, "--seed wants a whole number"},
        {{"--seed", "18446744073709551616"}, "--seed wants a whole number"},
        {{"--analytics-host", "stats.example.org/x?y="}, "--analytics-host wants a host name"},
        {{"--analytics-host", "a\r\nb"}, "--analytics-host wants a host name"},
        {{"--log"}, "--log needs a value"},
        {{"--fly"}, "unknown option --fly"},
    };
    for (const auto& c : cases) {
        // A case can be a flag alone, so the count is tested before args[1] is read.
        SCOPED_TRACE(std::string(c.args.front()) + (c.args.size() > 1 ? std::string(" ") + c.args[1] : ""));
        // gtest allows one stderr capture at a time, so each pass has to fetch its text before the
        // next pass starts another.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(parse(c.args));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
    }
}

TEST(CommandLine, AnAssetFolderWithoutTheGamesPicturesIsNamed) {
    const TempDir empty;
    engine::HostOptions host = gameHostOptions();
    host.assetDir = empty.path();
    EXPECT_NE(assetFolderProblem(host).find("does not hold the game's pictures (no splash_brimble.png)"),
              std::string::npos);
    // A path inside the folder that was never created, so it names nothing at all.
    host.assetDir = empty.file("none");
    EXPECT_NE(assetFolderProblem(host).find("is not a folder"), std::string::npos);
    // An empty file is enough to be accepted: the check goes by the name and does not decode the
    // picture.
    writeFile(empty.file("splash_brimble.png"), "");
    host.assetDir = empty.path();
    EXPECT_EQ(assetFolderProblem(host), "");
}

TEST(StampedFile, AFullDiskFailsTheFileAndSaysSoOnce) {
    const LaunchClock clock;
    // On Linux /dev/full can be opened but refuses writes with "no space left", so a full disk is
    // tested without filling one.
    StampedFile file("/dev/full", clock);
    ASSERT_TRUE(file.ok());
    testing::internal::CaptureStderr();
    file.line("one");
    // The file has already failed by now, so this line must add no second message; the comparison
    // below is with the whole output.
    file.line("two");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(file.ok());
    EXPECT_EQ(said, "glimmer-fete: cannot write /dev/full: No space left on device\n");
}

// The one time a log is needed: the run ends on an exception nobody caught.
TEST(TerminationDeathTest, AnUncaughtExceptionLeavesItsTextInTheLogFile) {
    const TempDir dir;
    const std::string path = dir.file("log.txt");
    // gtest runs the block in a child process, so the parent lives on to read the file. The text
    // at the end is a pattern searched for in the child's stderr.
    EXPECT_DEATH(
        {
            logTerminations();
            const LaunchClock clock;
            StampedFile log(path, clock);
            engine::setLogObserver([&log](const std::string& line) { log.line(line); });
            engine::log("before");
            // Out of gtest's reach: an exception leaving a thread's function ends the program.
            std::thread([] { throw std::runtime_error("settings of a wrong type"); }).join();
        },
        "settings of a wrong type");
    // Read after the child has died without a normal exit, so a line still waiting in a buffer at
    // that moment would be missing here.
    const std::string log = readFile(path);
    EXPECT_NE(log.find("before\n"), std::string::npos) << log;
    EXPECT_NE(log.find("terminate called after an uncaught exception: settings of a wrong type\n"), std::string::npos)
        << log;
}
