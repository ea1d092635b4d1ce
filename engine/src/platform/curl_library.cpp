/*
 * Fills one table of libcurl entry points from a shared library opened at run time.
 */
#include "platform/curl_library.h"

#include "platform/shared_library.h"

namespace engine {

const Curl* curl() {
    // The initialiser runs once, even when threads call together. A failure is kept as well: later
    // calls return null without another attempt.
    static const Curl* loaded = [] {
        static Curl table;
        void* handle = nullptr;
        if (!openLibrary("http", {"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl.so"}, handle))
            return static_cast<const Curl*>(nullptr);
        bool complete = true;
// Every function must be found before globalInit is called.
#define GLIMMER_CURL_FIND(function, member)                                                                            \
    table.member = reinterpret_cast<decltype(&::function)>(librarySymbol(handle, #function));                          \
    complete = complete && table.member;
        GLIMMER_CURL_FUNCTIONS(GLIMMER_CURL_FIND)
#undef GLIMMER_CURL_FIND
        if (!complete || table.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return static_cast<const Curl*>(nullptr);
        return static_cast<const Curl*>(&table);
    }();
    return loaded;
}

} // namespace engine
