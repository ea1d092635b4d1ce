/*
 * Fills a table of GL entry points through the caller's loader. The core functions come first,
 * because the version is read with the GetString just loaded, and that version decides whether the
 * later ones are looked up.
 */
#include "platform/gl_functions.h"

#include <cstdio>
#include <cstring>

namespace engine::gl {

bool hasLaterFunctions(const std::string& version) {
    const bool es = version.rfind("OpenGL ES", 0) == 0;
    int major = 0, minor = 0;
    const char* numbers = version.c_str() + (es ? std::strlen("OpenGL ES") : 0);
    while (*numbers && (*numbers < '0' || *numbers > '9')) ++numbers;
    // "4.5 (Compatibility Profile)" gives 4 and 5 and passes; "OpenGL ES 2.0" gives 2 and 0 and
    // does not. Text without a number pair counts as too old.
    if (std::sscanf(numbers, "%d.%d", &major, &minor) != 2) return false;
    return es ? major >= 3 : major > 3 || (major == 3 && minor >= 2);
}

bool Functions::load(ProcLoader loader, std::string& missing) {
    missing.clear();
#define GLIMMER_GL_LOAD(upper, name)                                                                                   \
    name = reinterpret_cast<PFNGL##upper##PROC>(loader("gl" #name));                                                   \
    if (!name && missing.empty()) missing = "gl" #name;
    GLIMMER_GL_CORE_FUNCTIONS(GLIMMER_GL_LOAD)
#undef GLIMMER_GL_LOAD
    if (!missing.empty()) return false;
    const GLubyte* text = GetString(GL_VERSION);
    version = text ? reinterpret_cast<const char*>(text) : "";
    if (version.empty()) {
        missing = "a current context";
        return false;
    }
    // A loader may hand out later functions that the context's version does not have.
    const bool later = hasLaterFunctions(version);
// Assigning null also clears pointers left from an earlier load().
#define GLIMMER_GL_LOAD_LATER(upper, name)                                                                             \
    name = later ? reinterpret_cast<PFNGL##upper##PROC>(loader("gl" #name)) : nullptr;
    GLIMMER_GL_LATER_FUNCTIONS(GLIMMER_GL_LOAD_LATER)
#undef GLIMMER_GL_LOAD_LATER
    return true;
}

} // namespace engine::gl
