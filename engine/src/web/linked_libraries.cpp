#include "platform/shared_library.h"
#include "sdl/mixer_library.h"

#include <SDL_image.h>

#include <cstring>

// A page cannot open libraries: the mixer and the picture reader a desktop opens when first
// needed are linked into the page, and found here by name.
namespace engine {
namespace {

struct LinkedFunction {
    const char* name;
    void* address;
};

#define GLIMMER_LINKED(name) {#name, reinterpret_cast<void*>(&::name)},
const LinkedFunction kLinked[] = {GLIMMER_MIXER_FUNCTIONS(GLIMMER_LINKED) GLIMMER_LINKED(IMG_Load_RW)};
#undef GLIMMER_LINKED

// Any non-null handle: every linked function is in the one table.
int linkedHandle;

} // namespace

bool openLibrary(const char*, std::initializer_list<const char*>, void*& handle) {
    handle = &linkedHandle;
    return true;
}

void* librarySymbol(void* handle, const char* name) {
    if (!handle) return nullptr;
    for (const LinkedFunction& f : kLinked)
        if (std::strcmp(f.name, name) == 0) return f.address;
    return nullptr;
}

} // namespace engine
