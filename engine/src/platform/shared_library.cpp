/*
 * Tries library names in order and keeps the first that dlopen accepts, gathering the dlerror text
 * of the failures for one log line.
 */
#include "platform/shared_library.h"

#include "engine/log.h"

#include <dlfcn.h>

namespace engine {

bool openLibrary(const char* what, std::initializer_list<const char*> names, void*& handle) {
    std::string errors;
    for (const char* name : names) {
        // RTLD_NOW makes an unresolved symbol fail here, where the next name can still be tried.
        handle = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (handle) return true;
        if (const char* e = ::dlerror()) errors += std::string(errors.empty() ? "" : "; ") + e;
    }
    log("%s: cannot load its library (%s)", what, errors.c_str());
    return false;
}

void* librarySymbol(void* handle, const char* name) { return handle ? ::dlsym(handle, name) : nullptr; }

} // namespace engine
