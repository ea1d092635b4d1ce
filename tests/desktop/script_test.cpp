// Reading test scripts: words, quotes, comments, times and the line-numbered refusals.

#include "Script.h"
#include "files.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

using Kind = ScriptEvent::Kind;

} // namespace

TEST(ScriptParse, QuotesKeepBlanksAndHashInOneArgument) {
    struct Case {
        const char* line;
        const char* argument;
    };
    // Quotes may open inside a word, so shots/"a b".png is one argument, shots/a b.png. Outside
    // quotes a backslash stays as it is and # ends the argument even without a blank before it. A
    // pair of quotes with nothing between them is an empty argument, not a missing one.
    const Case cases[] = {
        {R"(1 screenshot plain.png)", "plain.png"},
        {R"(1 screenshot "shots/a b #1.png"   # the title)", "shots/a b #1.png"},
        {R"(1 screenshot "say \"hi\" \\ there")", R"(say "hi" \ there)"},
        {R"(1 screenshot shots/"a b".png)", "shots/a b.png"},
        {R"(1 screenshot C:\shots\a.png)", R"(C:\shots\a.png)"},
        {"1 screenshot crlf.png\r", "crlf.png"},
        {"1\tscreenshot\ttabs.png", "tabs.png"},
        {R"(1 screenshot note.png#comment)", "note.png"},
        {R"(1 viewfit "-91")", "-91"},
        {R"(1 viewfit "")", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ScriptParse parse = parseScript(c.line);
        // Compared with an empty text rather than tested with empty(), so a failure prints the
        // refusal.
        ASSERT_EQ(parse.error, "");
        ASSERT_EQ(parse.events.size(), 1u);
        EXPECT_EQ(parse.events[0].text, c.argument);
    }
}

TEST(ScriptParse, EventsComeInTimeOrderAndWaitIsAnEventAtItsTime) {
    const ScriptParse parse = parseScript("# a comment, then a blank line\n"
                                          "\n"
                                          "2 back\n"
                                          "wait 1.5\n"
                                          "1 tap 617 370.5\n"
                                          "1 contextlost\n"
                                          "1.25 adavailable\n"
                                          "1.25 adshown\n"
                                          "3 quit\n");
    ASSERT_EQ(parse.error, "");
    struct Expected {
        Kind kind;
        double time;
        int line;
    };
    // Sorted by time, with equal times left in script order: tap before contextlost at 1,
    // adavailable before adshown at 1.25. A sort that is not stable could swap them.
    const std::vector<Expected> expected = {
        {Kind::Tap, 1, 5},    {Kind::ContextLost, 1, 6}, {Kind::AdAvailable, 1.25, 7}, {Kind::AdShown, 1.25, 8},
        {Kind::Wait, 1.5, 4}, {Kind::Back, 2, 3},        {Kind::Quit, 3, 9},
    };
    // The loop indexes events by the expected count, so a shorter list has to end the test here.
    ASSERT_EQ(parse.events.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(i));
        EXPECT_EQ(parse.events[i].kind, expected[i].kind);
        // Exact comparison works because 1.25, 1.5 and whole numbers have exact binary forms.
        EXPECT_EQ(parse.events[i].time, expected[i].time);
        EXPECT_EQ(parse.events[i].line, expected[i].line);
    }
    EXPECT_EQ(parse.events[0].x, 617.0f);
    EXPECT_EQ(parse.events[0].y, 370.5f);
}

TEST(ScriptParse, ABadLineIsRefusedWithItsNumber) {
    struct Case {
        const char* line;
        const char* error;
    };
    // Each error is the start of the message, so it may stop short of the full text. Hexadecimal,
    // nan and inf are forms strtod() would accept, but a script must not use them. Bytes that
    // cannot be printed come back spelled out, as \x01 and \xff.
    const Case cases[] = {
        {"0.5 tap 10", "'tap' needs x and y in design units"},
        {"0.5 move 10 20 30", "'move' needs x and y in design units"},
        {"0.5 down 10 inf", "'down' needs x and y in design units"},
        {"tap 10 20", "a line starts with its time in seconds (0 to 86400), or is 'wait T'"},
        {"86400.5 back", "a line starts with its time in seconds (0 to 86400)"},
        {"1e9 quit", "a line starts with its time"},
        {"wait 100000", "'wait' needs the time to run up to, in seconds (0 to 86400)"},
        {"-1 back", "a line starts with its time"},
        {"0x10 back", "a line starts with its time"},
        {"back", "a line starts with its time"},
        {"nan back", "a line starts with its time"},
        {"0.5", "the time needs a command after it"},
        {"0.5 fly", "unknown command 'fly'"},
        {"0.5 fl\x01y\xff", "unknown command 'fl\\x01y\\xff'"},
        {"0.5 back now", "'back' takes no arguments"},
        {"0.5 contextlost 2", "'contextlost' takes no arguments"},
        {"0.5 screenshot", "'screenshot' needs one argument, a file path"},
        {"0.5 screenshot \"\"", "'screenshot' needs one argument, a file path"},
        {"0.5 screenshot my shot.png", "'screenshot' needs one argument, a file path (in double quotes"},
        {"0.5 viewfit 8 9", "'viewfit' needs one argument"},
        {"0.5 screenshot \"a.png", "a double quote is not closed"},
        {"0.5 screenshot \"a\\n.png\"", "inside double quotes a backslash comes before \" or \\ only"},
        {"wait", "'wait' needs the time to run up to"},
        {"wait soon", "'wait' needs the time to run up to"},
        {"wait 1 2", "'wait' needs the time to run up to"},
        {"1 wait 2", "'wait' takes its time as its argument: wait T"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The case stands third, after a comment and a good line, which shows that comments are
        // counted and that events already read are dropped on an error.
        const ScriptParse parse = parseScript(std::string("# first\n1 back\n") + c.line + "\n2 quit\n");
        // rfind() from position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(parse.error.rfind(std::string("line 3: ") + c.error, 0), 0u) << parse.error;
        EXPECT_TRUE(parse.events.empty());
    }
}

TEST(ScriptParse, ADayIsTheLatestTime) {
    // The limit itself is allowed, for a command and for wait alike: 24 * 60 * 60 = 86400, while
    // 86400.5 is refused above.
    const ScriptParse parse = parseScript("86400 quit\nwait 86400\n");
    ASSERT_EQ(parse.error, "");
    ASSERT_EQ(parse.events.size(), 2u);
    EXPECT_EQ(parse.events[0].time, kMaxScriptSeconds);
}

// A script comes from a file or a pipe; a folder, a device that never ends and a missing file
// are refused, each with its reason, instead of reading nothing or everything.
TEST(ScriptFile, ReadsFilesAndPipesAndRefusesWhatIsNoScript) {
    const TempDir dir;
    writeFile(dir.file("play.txt"), "1 quit\n");
    std::string why;
    EXPECT_EQ(readScriptFile(dir.file("play.txt"), why), "1 quit\n");
    EXPECT_EQ(why, "");

    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // Seven bytes fit in the pipe's buffer, so the write does not wait for a reader. The write end
    // is closed before reading, because otherwise the reader would never see the end and would
    // hang.
    ASSERT_EQ(::write(ends[1], "2 back\n", 7), 7);
    ::close(ends[1]);
    // /dev/fd/N gives the open pipe a path, so a function that takes a path can read it.
    EXPECT_EQ(readScriptFile("/dev/fd/" + std::to_string(ends[0]), why), "2 back\n");
    ::close(ends[0]);

    // A directory can be opened for reading, so it needs its own refusal. /dev/zero has no end, so
    // only the limit of 16 * 1024 * 1024 = 16777216 bytes stops the reading.
    const struct {
        std::string path;
        const char* why;
    } refused[] = {
        {dir.path(), "it is a directory"},
        {"/dev/zero", "it is longer than 16777216 bytes"},
        {dir.file("none.txt"), "No such file or directory"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.path);
        // Cleared so that the reason left by the previous case cannot pass for this one's.
        why.clear();
        // nullopt sets a refusal apart from a script that is merely empty.
        EXPECT_EQ(readScriptFile(c.path, why), std::nullopt);
        EXPECT_EQ(why, c.why);
    }
}
