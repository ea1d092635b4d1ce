#include "service_log.h"

#include <cstdarg>
#include <cstdio>

namespace engine::detail {

void serviceLog(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    va_end(args);
}

} // namespace engine::detail
