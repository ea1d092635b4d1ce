/*
 * Turns a failed file load into one log line that names the reader, the path and a cause found by
 * looking at the disk afterwards. Paths already reported sit in a mutex-guarded set shared by all
 * threads, so logFileFault stays silent about them until forgetFileFaults empties it.
 */
#include "engine/file_fault.h"

#include "engine/log.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <unordered_set>

namespace engine {
namespace {

std::string unreadable() { return std::string("unreadable (") + std::strerror(errno) + ")"; }

std::string faultOf(const std::string& path, std::string_view detail) {
    struct stat info {};
    // ENOTDIR counts as missing too: a parent part of the path is not a folder, so the file cannot
    // exist there.
    if (::stat(path.c_str(), &info) != 0) return errno == ENOENT || errno == ENOTDIR ? "missing" : unreadable();
    if (S_ISDIR(info.st_mode)) return "damaged (a folder in its place)";
    if (::access(path.c_str(), R_OK) != 0) return unreadable();
    if (S_ISREG(info.st_mode) && info.st_size == 0) return "damaged (empty)";
    if (detail.empty()) return "damaged";
    return "damaged (" + printable(detail, 300) + ")";
}

struct Logged {
    std::mutex mutex; // audio may load on another thread
    std::unordered_set<std::string> paths;
};

Logged& logged() {
    static Logged l;
    return l;
}

} // namespace

void logFileFault(std::string_view reader, const std::string& path, std::string_view detail,
                  std::string_view consequence) {
    {
        Logged& l = logged();
        const std::lock_guard lock(l.mutex);
        // The scope ends before log() runs, because a log observer could call back in here and
        // std::mutex cannot be locked twice by one thread.
        if (!l.paths.insert(path).second) return;
    }
    log("%.*s: cannot load %s: %s%s%.*s", int(reader.size()), reader.data(), printable(path, 200).c_str(),
        faultOf(path, detail).c_str(), consequence.empty() ? "" : "; ", int(consequence.size()), consequence.data());
}

void forgetFileFaults() {
    Logged& l = logged();
    const std::lock_guard lock(l.mutex);
    l.paths.clear();
}

} // namespace engine
