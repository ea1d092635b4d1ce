// The headless program's memory over long play: every frame drawn, none may pile up.

#include "files.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

// Peak resident memory in kB of the program drawing `seconds` of simulated play at 160 × 284 (the
// title screen, idle after the splash), or -1 when it did not end well.
long peakKilobytes(int seconds) {
    TempDir dir;
    writeFile(dir.file("play.txt"), "wait " + std::to_string(seconds) + "\n");
    const std::string command = std::string(GLIMMER_DESKTOP_PROGRAM) +
                                " --headless --draw-every-frame --size 160x284 --data " + dir.file("data") +
                                " --script " + dir.file("play.txt") + " --log " + dir.file("log.txt");
    const pid_t child = fork();
    if (child == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

} // namespace

TEST(HeadlessMemory, StaysFlatOverTenSimulatedMinutesOfDrawnFrames) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's own quarantine grows with the run";
#endif
    const long oneMinute = peakKilobytes(60);
    const long tenMinutes = peakKilobytes(600);
    ASSERT_GT(oneMinute, 0);
    ASSERT_GT(tenMinutes, 0);
    std::printf("headless play at 160x284: peak RSS %ld MB after 1 simulated minute, %ld MB after 10\n",
                oneMinute / 1024, tenMinutes / 1024);
    // Frames queued without end grew by about 150 MB a simulated minute here.
    EXPECT_LT(tenMinutes - oneMinute, 64 * 1024);
}
