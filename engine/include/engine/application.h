#pragma once

#include <string>

namespace engine {

/// What the game is told about the application's life.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
};

/// The running application: background / foreground events and the device's language.
class Application {
public:
    Application();

    /// The delegate is not owned; null stops the events.
    void setDelegate(ApplicationDelegate* delegate) { m_delegate = delegate; }
    ApplicationDelegate* getDelegate() const { return m_delegate; }

    /// Delivered once per change: a second background without a foreground in between is ignored.
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return m_background; }

    /// Two-letter lower-case code of the device's language ("en" when unknown).
    const std::string& getLanguageCode() const { return m_language; }
    void setLanguageCode(std::string code) { m_language = std::move(code); }
    /// Reads LANGUAGE, LC_ALL, LC_MESSAGES and LANG, in that order.
    static std::string systemLanguageCode();

private:
    ApplicationDelegate* m_delegate = nullptr;
    bool m_background = false;
    std::string m_language;
};

} // namespace engine
