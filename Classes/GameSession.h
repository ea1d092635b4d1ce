#pragma once

#include "AppDelegate.h"

#include <engine/host.h>

#include <cstdint>
#include <memory>
#include <string>

/// The name of the game's folders and settings ("$XDG_DATA_HOME/glimmer-fete/settings.json"):
/// players' stored files rely on it.
inline constexpr const char* kApplicationName = "glimmer-fete";

/// The game's host: its name, its window title and its 320 × 568 point window; the rest as the
/// engine has it.
engine::HostOptions gameHostOptions();

struct GameOptions {
    engine::HostOptions host = gameHostOptions();
    /// Seed of the game's random source (the princess's expressions).
    std::uint64_t seed = 0x60d07;
    /// Two-letter device language; empty takes the system's preferred language.
    std::string deviceLanguage;
};

/// One run of the game on a host: the window (or headless target), the services and the
/// application delegate, from launch to quit. The desktop program, the Java host and the
/// tests all start the game through it.
class GameSession {
public:
    explicit GameSession(const GameOptions& options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// False when the host could not open its window or renderer.
    [[nodiscard]] bool isOk() const { return m_host->isOk(); }
    /// Runs the application's launch (which ends by running the splash).
    bool launch();
    /// One frame of `dt` seconds; false once the user asked to quit.
    bool frame(double dt) { return m_host->frame(dt); }
    /// The drawing context was lost and recreated: reload what is cached, keep the scene.
    void restoreContext();
    /// The application went to the background, or came back.
    void enterBackground();
    void enterForeground();

    engine::Host& host() { return *m_host; }
    AppDelegate& delegate() { return m_delegate; }

private:
    std::unique_ptr<engine::Host> m_host;
    AppDelegate m_delegate;
};
