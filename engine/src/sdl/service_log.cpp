/*
 * Formats a printf-style message and hands it to the engine's log as one finished string, on the
 * stack when it fits in 512 bytes and on the heap otherwise.
 */
#include "service_log.h"

#include "engine/log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace engine::detail {

void serviceLog(const char* format, ...) {
    char small[512];
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf uses up args, so a second pass needs its own copy.
    va_copy(again, args);
    const int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (n >= 0 && static_cast<size_t>(n) < sizeof small) {
        engine::log("%s", small);
    } else if (n >= 0) {
        std::vector<char> big(static_cast<size_t>(n) + 1);
        std::vsnprintf(big.data(), big.size(), format, again);
        engine::log("%s", big.data());
    }
    va_end(again);
}

} // namespace engine::detail
