/*
 * Tracks whether the application is in the background and works out the user's language from the
 * environment. Repeated enter calls are ignored, so the delegate, if set, hears of a change just
 * once.
 */
#include "engine/application.h"

#include <cctype>
#include <cstdlib>

namespace engine {

Application::Application() : m_language(systemLanguageCode()) {}

void Application::enterBackground() {
    if (m_background) return;
    m_background = true;
    if (m_delegate) m_delegate->applicationDidEnterBackground();
}

void Application::enterForeground() {
    if (!m_background) return;
    m_background = false;
    if (m_delegate) m_delegate->applicationWillEnterForeground();
}

std::string Application::systemLanguageCode() {
    // The first variable that starts with exactly two letters wins: with LC_ALL as "C" and LANG as
    // "pt_BR.UTF-8", and the others unset, the result is "pt".
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        // "fr_FR.UTF-8", "pt_BR:pt", "de": the first two letters name the language.
        if (std::isalpha(static_cast<unsigned char>(value[0])) && std::isalpha(static_cast<unsigned char>(value[1])) &&
            !std::isalpha(static_cast<unsigned char>(value[2]))) {
            std::string code{static_cast<char>(std::tolower(static_cast<unsigned char>(value[0]))),
                             static_cast<char>(std::tolower(static_cast<unsigned char>(value[1])))};
            return code;
        }
        // "C" and "POSIX" say nothing about the language; look further.
    }
    return "en";
}

} // namespace engine
