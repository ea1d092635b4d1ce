/*
 * Logs why the program is terminating, then hands over to the handler that was there before.
 */
#include "Termination.h"

#include <engine/log.h>

#include <exception>
#include <string>

namespace {

std::terminate_handler g_previous = nullptr;

[[noreturn]] void logAndEnd() {
    std::string why = "without an exception";
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            // Rethrowing gives access to the exception's type and message.
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            why = std::string("after an uncaught exception: ") + e.what();
        } catch (...) {
            why = "after an uncaught exception of an unknown type";
        }
    }
    engine::log("terminate called %s", why.c_str());
    if (g_previous) g_previous(); // the runtime's own message, then abort
    std::abort();
}

} // namespace

void logTerminations() {
    const std::terminate_handler previous = std::set_terminate(logAndEnd);
    // On a second call the previous handler is this one; storing it would make logAndEnd call
    // itself endlessly.
    if (previous != logAndEnd) g_previous = previous;
}
