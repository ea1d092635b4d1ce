// Settings files: any bytes must load (every value or a clear log line) or be set aside with a
// log line, and what the store then writes must read back to the same file.
#include "engine/log.h"
#include "engine/settings.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

const char* const kFormat = "glimmer-fete settings";

// A folder of its own, removed when the fuzzer exits.
struct Folder {
    std::string path;
    Folder() {
        // In memory where there is such a folder: the store syncs every write to disk.
        char pattern[] = "/dev/shm/fuzz-settings-XXXXXX";
        char fallback[] = "/tmp/fuzz-settings-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        if (!made) made = ::mkdtemp(fallback);
        if (!made) std::abort();
        path = made;
        engine::setLogToStderr(false);
    }
    ~Folder() {
        for (const char* name : {"/settings.json", "/settings.json.damaged", "/settings.json.tmp"})
            ::unlink((path + name).c_str());
        ::rmdir(path.c_str());
    }
};

const std::string& folder() {
    static const Folder dir;
    return dir.path;
}

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = folder() + "/settings.json";
    const std::string aside = path + engine::SettingsStore::kDamagedSuffix;
    ::unlink(aside.c_str());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::clearLog();

    engine::SettingsStore store(path, kFormat);
    const bool setAside = !exists(path);
    // A file set aside keeps its bytes, and the log says so.
    if (setAside && (!exists(aside) || !engine::logContains(path))) std::abort();
    if (!setAside && exists(aside)) std::abort();

    // Whatever was kept is written out and reads back as the same file.
    if (!store.flush()) {
        if (!engine::logContains(path)) std::abort(); // refused without a word
        return 0;
    }
    const std::string first = contents(path);
    engine::SettingsStore again(path, kFormat);
    if (!again.flush() || contents(path) != first) std::abort();
    return 0;
}
