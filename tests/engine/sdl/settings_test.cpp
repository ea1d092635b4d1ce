/*
 * Exercises SettingsStore against real files: a store loads its file when it is constructed,
 * changes live in memory, and flush() or the store's destruction writes them out. Tests therefore
 * write through one store and judge the result through a second one built on the same path, or by
 * reading the raw bytes. Load problems are reported through the log, so stderr capture has to
 * start before the constructor runs. The later tests cover files that cannot be read, writes that
 * must be refused or skipped, and a writer killed in the middle of its work.
 */
#include "counting.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "files.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

using engine::SettingsStore;

TEST(SettingsStore, ValuesSurviveARestart) {
    TempDir dir;
    const std::string path = dir.file("settings.json");
    {
        SettingsStore s(path);
        s.setBool("IsLocalAppLanguage", true);
        s.setBool("off", false);
        s.setInt("MyMultiLanguageID", 7);
        s.setInt("negative", -5);
        s.setInt("max", INT_MAX);
        s.setInt("min", INT_MIN);
        s.setFloat("Scale_Ratio", 1.25f);
        // 0.1 has no exact binary form, so the text in the file needs enough digits to parse back
        // to the identical float; the check below compares with ==, without a tolerance.
        s.setFloat("tenth", 0.1f);
        s.setFloat("whole", 3.0f); // must come back a float, not an int
        ASSERT_TRUE(s.flush());
    }
    SettingsStore s(path);
    EXPECT_TRUE(s.getBool("IsLocalAppLanguage"));
    EXPECT_FALSE(s.getBool("off"));
    // getBool() also gives false for an absent key, so this is what proves that a stored false was
    // written at all.
    EXPECT_TRUE(s.contains("off"));
    EXPECT_EQ(s.getInt("MyMultiLanguageID"), 7);
    EXPECT_EQ(s.getInt("negative"), -5);
    EXPECT_EQ(s.getInt("max"), INT_MAX);
    EXPECT_EQ(s.getInt("min"), INT_MIN);
    EXPECT_EQ(s.getFloat("Scale_Ratio"), 1.25f);
    EXPECT_EQ(s.getFloat("tenth"), 0.1f);
    EXPECT_EQ(s.getFloat("whole"), 3.0f);
    // Absent keys read as nothing.
    EXPECT_FALSE(s.getBool("Ad_Gravity_Bottom"));
    EXPECT_EQ(s.getInt("isAdColonyAdAvailable"), 0);
    EXPECT_EQ(s.getFloat("nothing"), 0.0f);
    // Reading a key by another type converts, as the caller would by hand.
    EXPECT_EQ(s.getInt("Scale_Ratio"), 1);
    // 7 reads as true and true reads as 1.0f, while 1.25 above loses its fraction and reads as 1.
    EXPECT_TRUE(s.getBool("MyMultiLanguageID"));
    EXPECT_EQ(s.getFloat("IsLocalAppLanguage"), 1.0f);
}

// The temporary store dies at the end of its statement without a flush() call, so the value can
// reach the file through its destructor alone. A fresh store then has to find it there.
TEST(SettingsStore, ChangesWithoutFlushAreWrittenWhenTheStoreCloses) {
    TempDir dir;
    const std::string path = dir.file("settings.json");
    { SettingsStore(path).setInt("k", 3); }
    EXPECT_EQ(SettingsStore(path).getInt("k"), 3);
}

TEST(SettingsStore, FirstRunWithNoFileUsesDefaultsQuietly) {
    TempDir dir;
    // A missing file is the normal state of a first run, not damage, so the constructor must stay
    // silent; capture covers exactly that call.
    testing::internal::CaptureStderr();
    SettingsStore s(dir.file("settings.json"));
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(s.getInt("MyMultiLanguageID"), 0);
    EXPECT_EQ(log, "");
}

TEST(SettingsStore, DamagedFileIsSetAsideWithOneLogLineAndDefaultsAreUsed) {
    std::string good;
    {
        TempDir dir;
        SettingsStore s(dir.file("s.json"));
        // Values run from 1 to 20 so that none equals the default 0. A leftover from a half-read
        // file would then show up in the checks below.
        for (int i = 0; i < 20; ++i) s.setInt("key" + std::to_string(i), i + 1);
        ASSERT_TRUE(s.flush());
        good = readFile(dir.file("s.json"));
    }
    // The first two cases are cut from a file the store wrote itself, so they follow the real
    // layout. The garbage case passes its length because a plain C string would end at the first
    // embedded NUL. The last case is well-formed JSON padded with kMaxFileBytes spaces, so its
    // size alone is what makes it unacceptable.
    const struct {
        const char* name;
        std::string content;
    } cases[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"cut after the last value", good.substr(0, good.rfind('}'))},
        {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0\xff\xfe garbage", 21)},
        {"empty", ""},
        {"JSON of another shape", "[1, 2, 3]"},
        {"format a number", R"({"format":1,"version":1,"values":{"a":1}})"},
        {"format null", R"({"format":null,"version":1,"values":{"a":1}})"},
        {"format an object", R"({"format":{},"version":1,"values":{"a":1}})"},
        {"values not an object", R"({"format":"","version":1,"values":[1]})"},
        {"unknown version", R"({"format":"","version":99,"values":{"a":1}})"},
        {"version a text", R"({"format":"","version":"1","values":{"a":1}})"},
        {"larger than a launch reads",
         R"({"format":"","version":1,"values":{"a":1}})" + std::string(SettingsStore::kMaxFileBytes, ' ')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("s.json");
        writeFile(path, c.content);
        testing::internal::CaptureStderr();
        SettingsStore s(path);
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(countLines(log, path), 1u) << log;
        EXPECT_EQ(countLines(log, "\n"), 0u);
        // key1 was written as 2 and "a" as 1. Reading 0 for both shows that a damaged file is
        // rejected whole: even the intact front part of the truncated one is not used.
        EXPECT_EQ(s.getInt("key1"), 0);
        EXPECT_EQ(s.getInt("a"), 0);
        // The damaged bytes are kept for a look later, out of the way of the next write.
        EXPECT_EQ(readFile(path + SettingsStore::kDamagedSuffix), c.content);
        // After the damaged file has been moved aside the path must be usable again, so a new
        // value is flushed and read back by another store.
        s.setInt("MyMultiLanguageID", 4);
        ASSERT_TRUE(s.flush());
        EXPECT_EQ(SettingsStore(path).getInt("MyMultiLanguageID"), 4);
    }
}

TEST(SettingsStore, AValueTheStoreCannotHoldIsDroppedAndTheRestKept) {
    // Each value is raw JSON text pasted into a valid file, so the document parses and a single
    // entry is at fault.
    const struct {
        const char* name;
        const char* value;
    } cases[] = {
        {"text", R"("fr")"},
        {"integer out of range", "99999999999"},
        {"float out of range", "1e300"},
        {"null", "null"},
        {"list", "[4]"},
        {"object", R"({"id":4})"},
        {"unsigned huge", "18446744073709551615"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("s.json");
        // The bad entry sits between two good ones: a reader that stopped at it would lose
        // MyMultiLanguageID, which comes after. The text is kept to compare with the file later.
        const std::string content = std::string(R"({"format":"","version":1,"values":{"IsLocalAppLanguage":true,)") +
                                    R"("stranger":)" + c.value + R"(,"MyMultiLanguageID":4}})";
        writeFile(path, content);
        testing::internal::CaptureStderr();
        SettingsStore s(path);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(countLines(log, path), 1u) << log;
        EXPECT_EQ(countLines(log, "stranger"), 1u) << log;
        EXPECT_TRUE(s.getBool("IsLocalAppLanguage"));
        EXPECT_EQ(s.getInt("MyMultiLanguageID"), 4);
        EXPECT_FALSE(s.contains("stranger"));
        // One bad entry is not a damaged file, so no copy is set aside.
        EXPECT_FALSE(std::ifstream(path + SettingsStore::kDamagedSuffix));
        EXPECT_EQ(readFile(path), content); // rewritten only by the next flush
    }
}

// Converting a float outside int's range is undefined behaviour in C++, so the store has to clamp
// first. 2147483648.0 is INT_MAX + 1 and gives INT_MAX. Near that size floats below 2^31 lie 128
// apart, so 2147483520 is the largest one that still fits and must come through unchanged.
// -2147483904 is the first float below INT_MIN. Inside the range the fraction is cut toward zero:
// -3.9 gives -3.
TEST(SettingsStore, AFloatReadAsAnIntSaturatesAtIntsRange) {
    const struct {
        const char* stored;
        int expected;
    } cases[] = {{"1e30", INT_MAX}, {"-1e30", INT_MIN}, {"2147483648.0", INT_MAX},   {"-2147483904.0", INT_MIN},
                 {"3.9", 3},        {"-3.9", -3},       {"2147483520.0", 2147483520}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        TempDir dir;
        const std::string path = dir.file("s.json");
        writeFile(path, std::string(R"({"format":"","version":1,"values":{"MyMultiLanguageID":)") + c.stored + "}}");
        EXPECT_EQ(SettingsStore(path).getInt("MyMultiLanguageID"), c.expected);
    }
    // A store built without a path serves for values held in memory. NaN has no nearest int to
    // clamp to, so the caller's fallback, -7, is returned.
    SettingsStore memory;
    memory.setFloat("nan", std::nanf(""));
    EXPECT_EQ(memory.getInt("nan", -7), -7);
}

namespace {

// Runs `check` where permissions hold: as it is for a normal user; for root, in a child process
// that becomes nobody. Returns what `check` returned.
int withoutPrivileges(const std::function<int()>& check) {
    if (::geteuid() != 0) return check();
    // The child works on a copy of this process's memory: whatever `check` logs or changes there
    // is lost to the parent, and the exit code is the one result that comes back.
    const pid_t child = ::fork();
    if (child == 0) {
        // The group has to change first, because after setuid() the process no longer has the
        // right to change it. 100 marks a failed drop and stays clear of the small codes `check`
        // returns. _exit() leaves without running the parent's exit handlers or destructors in the
        // child, which would otherwise delete the temporary folder.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(100);
        ::_exit(check());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // An exit code carries 8 bits, so `check` must return small numbers. A child ended by a signal
    // has no exit code and is reported as 101.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

} // namespace

// The child's language is in a file the game may not read, or something that is no file sits in
// its place: the launch neither hangs nor reads forever, says why, and leaves it as it is.
TEST(SettingsStore, AFileThatCannotBeReadIsLeftAsItIsAndNeverOverwritten) {
    const std::string good = R"({"format":"","version":1,"values":{"MyMultiLanguageID":4}})";
    enum class Kind { Unreadable, Directory, Pipe, Device };
    const struct {
        const char* name;
        Kind kind;
        const char* reason;
    } cases[] = {
        {"no permission to read", Kind::Unreadable, "Permission denied"},
        {"a directory", Kind::Directory, "it is a directory"},
        {"a named pipe", Kind::Pipe, "it is not a regular file"},
        {"a link to /dev/zero", Kind::Device, "it is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // The flush below must fail because the store refuses to replace the file, not because the
        // unprivileged child lacks access to the folder.
        std::filesystem::permissions(dir.path(), std::filesystem::perms::all); // others may write here
        const std::string path = dir.file("s.json");
        switch (c.kind) {
        case Kind::Unreadable:
            writeFile(path, good);
            // Mode bits do not stop root from reading, which is why the check runs through
            // withoutPrivileges().
            std::filesystem::permissions(path, std::filesystem::perms::none);
            break;
        case Kind::Directory: std::filesystem::create_directory(path); break;
        // Opening a pipe for reading blocks until a writer appears, and none ever does here, so a
        // store that opened it plainly would hang the test.
        case Kind::Pipe: ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); break;
        // Reading /dev/zero never reaches an end. The store has to judge the target of the link,
        // whereas the check at the end looks at the link itself.
        case Kind::Device: std::filesystem::create_symlink("/dev/zero", path); break;
        }
        // Each stage returns its own number, so the value of `failed` tells which one broke: 1 the
        // default was not used, 2 the load was not reported once with its reason, 3 the flush
        // succeeded, 4 the refused flush added no line of its own.
        const int failed = withoutPrivileges([&] {
            // The log is shared by the whole process; clearing it lets the counts below start from
            // zero for this case.
            engine::clearLog();
            SettingsStore s(path);
            if (s.getInt("MyMultiLanguageID") != 0) return 1;
            if (countLines(engine::logLines(), path) != 1 || !engine::logContains(c.reason)) return 2;
            s.setInt("MyMultiLanguageID", 7);
            // A flush renames a new file over the old one, which would wipe out settings that
            // could not be read, so it has to be refused.
            if (s.flush()) return 3;
            if (countLines(engine::logLines(), path) != 2) return 4;
            return 0;
        });
        EXPECT_EQ(failed, 0);
        EXPECT_FALSE(std::filesystem::exists(path + SettingsStore::kDamagedSuffix));
        switch (c.kind) {
        case Kind::Unreadable:
            // Read permission is given back so that the test itself can compare the contents.
            std::filesystem::permissions(path, std::filesystem::perms::owner_read);
            EXPECT_EQ(readFile(path), good);
            break;
        case Kind::Directory: EXPECT_TRUE(std::filesystem::is_directory(path)); break;
        case Kind::Pipe: EXPECT_TRUE(std::filesystem::is_fifo(path)); break;
        case Kind::Device: EXPECT_TRUE(std::filesystem::is_symlink(path)); break;
        }
    }
}

TEST(SettingsStore, AFlushThatALaunchCouldNotReadIsRefused) {
    TempDir dir;
    const std::string path = dir.file("s.json");
    SettingsStore s(path);
    s.setInt("MyMultiLanguageID", 4);
    ASSERT_TRUE(s.flush());
    // Snapshot of the last good file; the refused flush must leave these exact bytes in place.
    const std::string before = readFile(path);
    // Enough keys to make the file bigger than a launch accepts. If it were written, the next
    // start would treat it as damaged and lose all settings.
    for (int k = 0; k < 5000; ++k) s.setInt("key" + std::to_string(k), k);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(s.flush());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(countLines(log, path), 1u) << log;
    EXPECT_EQ(readFile(path), before);
    for (int k = 0; k < 5000; ++k) s.erase("key" + std::to_string(k)); // nothing left to write at the end
    // With the extra keys gone the same store can flush again, so a refusal is not permanent.
    ASSERT_TRUE(s.flush());
}

TEST(SettingsStore, LeftoverTemporaryFileFromACrashIsIgnored) {
    TempDir dir;
    const std::string path = dir.file("s.json");
    {
        SettingsStore s(path);
        s.setInt("k", 1);
        ASSERT_TRUE(s.flush());
    }
    // Imitates a crash before the rename: a half-written file lies beside the finished one.
    // Loading must ignore it, and the next flush must cope with the name being taken.
    writeFile(path + ".tmp", "{\"half");
    SettingsStore s(path);
    EXPECT_EQ(s.getInt("k"), 1);
    s.setInt("k", 2);
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(SettingsStore(path).getInt("k"), 2);
}

// Every launch stores the same values again: only a real change may cost a write and its fsyncs.
TEST(SettingsStore, AFlushWritesOnlyWhenAValueChanged) {
    TempDir dir;
    const std::string path = dir.file("s.json");
    // A write shows as a new inode number, because the new file exists beside the old one before
    // it is renamed over it, so the two cannot share a number. Unlike a timestamp this does not
    // depend on clock resolution. 0 stands for a failed stat().
    const auto inode = [&path] {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    {
        SettingsStore s(path);
        s.setInt("k", 1);
        s.setFloat("f", 1.0f);
        s.setBool("b", true);
        ASSERT_TRUE(s.flush());
    }
    // The cases share one file and depend on their order: "a new value" leaves k at int 2, so the
    // next case changes its type alone, and "a key erased" removes the key that "a new key" added.
    const struct {
        const char* name;
        void (*change)(SettingsStore&);
        bool writes;
    } cases[] = {
        {"the same values again",
         [](SettingsStore& s) { s.setInt("k", 1), s.setFloat("f", 1.0f), s.setBool("b", true); }, false},
        {"nothing set", [](SettingsStore&) {}, false},
        {"an erased key that was never there", [](SettingsStore& s) { s.erase("absent"); }, false},
        {"a new value", [](SettingsStore& s) { s.setInt("k", 2); }, true},
        {"the same number as another type", [](SettingsStore& s) { s.setFloat("k", 2.0f); }, true},
        {"a new key", [](SettingsStore& s) { s.setBool("new", false); }, true},
        {"a key erased", [](SettingsStore& s) { s.erase("new"); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = inode();
        SettingsStore s(path);
        c.change(s);
        // With nothing to write flush() still reports success, so the return value cannot tell a
        // skipped write from a real one.
        ASSERT_TRUE(s.flush());
        EXPECT_EQ(inode() != before, c.writes); // a write renames a new file over the old one
        EXPECT_FALSE(std::ifstream(path + ".tmp").good());
    }
    EXPECT_EQ(SettingsStore(path).getFloat("k"), 2.0f);
}

TEST(SettingsStore, UnwritableFolderFailsTheFlushWithALogLineAndKeepsTheValues) {
    // Folders cannot be created under /proc, even by root, so the failure does not depend on who
    // runs the test.
    SettingsStore s("/proc/glimmer-no-such-folder/s.json");
    s.setInt("k", 5);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(s.flush());
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("glimmer-no-such-folder"), std::string::npos);
    EXPECT_EQ(s.getInt("k"), 5);
}

// A writer killed at a random point of its flush leaves either the old or the new file, never a mix.
TEST(SettingsStore, KillDuringFlushLeavesTheOldOrTheNewFile) {
    TempDir dir;
    const std::string path = dir.file("s.json");
    constexpr int kKeys = 3000; // big enough that a write takes a while
    // All keys get the same value, so a file mixed from two writes would show itself by keys that
    // disagree.
    auto fill = [](SettingsStore& s, int value) {
        for (int k = 0; k < kKeys; ++k) s.setInt("key" + std::to_string(k), value);
    };
    {
        SettingsStore s(path);
        fill(s, 0);
        ASSERT_TRUE(s.flush());
    }
    int seenNew = 0;
    // The delay before the kill grows from 30 ms in round 1 to 250 ms in round 12, which spreads
    // the kills over different points of the child's work.
    for (int round = 1; round <= 12; ++round) {
        pid_t child = ::fork();
        // This must come before the kill() below: a failed fork returns -1, and kill(-1, ...)
        // signals every process the user may signal.
        ASSERT_GE(child, 0);
        if (child == 0) {
            SettingsStore s(path);
            for (int i = 0;; ++i) {
                // Values start at round * 1000, so each round can be told from the one before:
                // round 2 writes 2000, 2001 and so on. The loop has no exit, so the child never
                // returns into the test framework.
                fill(s, round * 1000 + i);
                (void)s.flush(); // killed mid-write on purpose
            }
        }
        ::usleep(static_cast<useconds_t>(10000 + round * 20000)); // a flush takes ~20 ms here
        ::kill(child, SIGKILL);
        // Waiting ensures that the child is gone before its file is opened.
        int status = 0;
        ::waitpid(child, &status, 0);

        testing::internal::CaptureStderr();
        SettingsStore s(path);
        std::string log = testing::internal::GetCapturedStderr();
        ASSERT_EQ(log, "") << "round " << round;
        ASSERT_FALSE(std::ifstream(path + SettingsStore::kDamagedSuffix)) << "round " << round;
        const int first = s.getInt("key0");
        for (int k = 1; k < kKeys; ++k) ASSERT_EQ(s.getInt("key" + std::to_string(k)), first) << "round " << round;
        // Counts the rounds in which the child completed at least one flush. In round 3, a first
        // value of 2004 means that the file still dates from round 2.
        seenNew += first >= round * 1000;
    }
    // The kills must land after some flushes, or the test shows nothing.
    EXPECT_GT(seenNew, 0);
}
