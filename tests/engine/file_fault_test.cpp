// The one line a reader writes about a file it could not use.
#include "engine/file_fault.h"
#include "engine/log.h"
#include "engine_fixture.h"
#include "files.h"
#include "temp_dir.h"

#include <filesystem>

namespace engine::test {
namespace {

using FileFaultTest = EngineTest;

// The wording comes from what is on disk: nothing there is missing, while an empty file, a folder
// or a file with unusable content is damaged. Line breaks and unprintable bytes in the detail are
// written as escapes, so a newline becomes a backslash and an n and the entry stays one line.
TEST_F(FileFaultTest, SaysWhetherTheFileIsMissingOrDamagedAndGivesItsPath) {
    const TempDir dir;
    writeFile(dir.file("empty.png"), "");
    writeFile(dir.file("cut.plist"), "<plist><dict>");
    std::filesystem::create_directory(dir.file("folder.json"));
    const struct {
        const char* name;
        const char* detail;
        std::string line;
    } cases[] = {
        {"none.png", "", "texture: cannot load " + dir.file("none.png") + ": missing; the consequence"},
        {"empty.png", "", "texture: cannot load " + dir.file("empty.png") + ": damaged (empty); the consequence"},
        {"folder.json", "", "texture: cannot load " + dir.file("folder.json") + ": damaged (a folder in its place)"},
        {"cut.plist", "broken XML\n\x1b[31mred\xff",
         "texture: cannot load " + dir.file("cut.plist") +
             ": damaged (broken XML\\n\\x1b[31mred\\xff); the consequence"},
        {"cut.plist", "", "texture: cannot load " + dir.file("cut.plist") + ": damaged; the consequence"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearLog();
        // Needed because cut.plist comes up twice, and a file already reported would stay silent.
        forgetFileFaults();
        // With an empty consequence the line ends after the reason, without the semicolon.
        logFileFault("texture", dir.file(c.name), c.detail,
                     std::string(c.name) == "folder.json" ? "" : "the consequence");
        ASSERT_EQ(logLines().size(), 1u);
        EXPECT_EQ(logLines()[0], c.line);
    }
}

// The path alone decides what counts as a repeat: the same path reported as an atlas adds nothing.
// Resetting the director forgets the paths, so the third line is a.png again.
TEST_F(FileFaultTest, EachFileIsLoggedOnceUntilANewRun) {
    logFileFault("texture", "/nowhere/a.png");
    logFileFault("atlas", "/nowhere/a.png");
    logFileFault("texture", "/nowhere/b.png");
    EXPECT_EQ(logLines().size(), 2u);
    director().reset();
    logFileFault("texture", "/nowhere/a.png");
    EXPECT_EQ(logLines().size(), 3u);
}

} // namespace
} // namespace engine::test
