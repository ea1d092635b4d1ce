#pragma once

// libcurl, opened with the first request (a run with no analytics host never loads it, nor the
// TLS and authentication libraries behind it).
#include <curl/curl.h>

namespace engine {

// clang-format off
// Members are named apart from the functions: curl.h wraps some of them in checking macros.
#define GLIMMER_CURL_FUNCTIONS(X)                                                                  \
    X(curl_global_init, globalInit) X(curl_multi_init, multiInit)                                  \
    X(curl_multi_cleanup, multiCleanup) X(curl_multi_wakeup, multiWakeup)                          \
    X(curl_multi_perform, multiPerform) X(curl_multi_info_read, multiInfoRead)                     \
    X(curl_multi_poll, multiPoll) X(curl_multi_add_handle, multiAddHandle)                         \
    X(curl_multi_remove_handle, multiRemoveHandle) X(curl_easy_init, easyInit)                     \
    X(curl_easy_setopt, easySetopt) X(curl_easy_cleanup, easyCleanup)                              \
    X(curl_easy_getinfo, easyGetinfo) X(curl_easy_strerror, easyStrerror)
// clang-format on

/// libcurl's functions.
struct Curl {
#define GLIMMER_CURL_MEMBER(function, member) decltype(&::function) member = nullptr;
    GLIMMER_CURL_FUNCTIONS(GLIMMER_CURL_MEMBER)
#undef GLIMMER_CURL_MEMBER
};

/// libcurl, loaded and initialised on the first call; null (logged once) when it cannot be.
const Curl* curl();

} // namespace engine
