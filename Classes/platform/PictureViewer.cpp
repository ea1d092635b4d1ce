#include "PictureViewer.h"

#include <engine/log.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

extern char** environ;

void openPictureViewer(const std::string& path) {
    // No shell: the path goes to the viewer as one argument, whatever it contains.
    std::string program = "xdg-open";
    std::string file = path;
    char* argv[] = {program.data(), file.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        engine::log("Cannot open %s: no desktop viewer", path.c_str());
        return;
    }
    engine::log("Opened %s in the desktop viewer", path.c_str());
    // Reap it without waiting on the frame loop.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}
