/*
 * Flushes a folder's own entries to disk; a folder that cannot be opened is skipped.
 */
#include "platform_backends.h"

#include <fcntl.h>
#include <unistd.h>

namespace engine {

void syncFolder(const std::string& folder) {
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    ::fsync(dir);
    ::close(dir);
}

} // namespace engine
