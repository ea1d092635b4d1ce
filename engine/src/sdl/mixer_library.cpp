/*
 * Fills a table of SDL2_mixer functions from the shared library on the first call, and returns the
 * same pointer, or the same null, from then on.
 */
#include "mixer_library.h"

#include "platform/shared_library.h"

namespace engine {

const Mixer* mixer() {
    static const Mixer* loaded = [] {
        static Mixer table;
        void* handle = nullptr;
        if (!openLibrary("audio", {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"}, handle))
            return static_cast<const Mixer*>(nullptr);
        bool complete = true;
// A name that is not found clears `complete`, and a table with a gap is not handed out.
#define GLIMMER_MIXER_FIND(name)                                                                                       \
    table.name = reinterpret_cast<decltype(&::name)>(librarySymbol(handle, #name));                                    \
    complete = complete && table.name;
        GLIMMER_MIXER_FUNCTIONS(GLIMMER_MIXER_FIND)
#undef GLIMMER_MIXER_FIND
        return complete ? static_cast<const Mixer*>(&table) : nullptr;
    }();
    return loaded;
}

} // namespace engine
