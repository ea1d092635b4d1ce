#include "platform/platform_backends.h"

#include <emscripten.h>

namespace engine {
namespace {

// FS.syncfs writes every mounted IndexedDB folder. One write at a time: a request that comes
// while one runs makes one more run after it, so the last change is always written.
// clang-format off
EM_JS(void, writeLastingStorage, (), {
    var state = Module.glimmerStorage || (Module.glimmerStorage = {busy: false, again: false});
    if (state.busy) {
        state.again = true;
        return;
    }
    var write = function() {
        state.busy = true;
        FS.syncfs(false, function(error) {
            if (error) err('storage: cannot save the writable folder: ' + error);
            state.busy = false;
            if (state.again) {
                state.again = false;
                write();
            }
        });
    };
    write();
});
// clang-format on

} // namespace

void syncFolder(const std::string&) { writeLastingStorage(); }

} // namespace engine
