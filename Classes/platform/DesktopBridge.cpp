#include "DesktopBridge.h"

#include <engine/log.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

extern char** environ;

namespace {
bool g_openViewer = true;
std::string g_sharedFile;
} // namespace

void DesktopBridge::setOpenViewer(bool open) { g_openViewer = open; }
void DesktopBridge::setSharedFile(std::string path) { g_sharedFile = std::move(path); }

bool DesktopBridge::callStatic(const JavaCall&) { return true; }

void DesktopBridge::openShareSheet(const JavaCall&) {
    if (!g_openViewer || g_sharedFile.empty()) return;
    // No shell: the path goes to the viewer as one argument, whatever it contains.
    std::string program = "xdg-open";
    char* argv[] = {program.data(), g_sharedFile.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        engine::log("Cannot open %s: no desktop viewer", g_sharedFile.c_str());
        return;
    }
    engine::log("Opened %s in the desktop viewer", g_sharedFile.c_str());
    // Reap it without waiting on the frame loop.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}
