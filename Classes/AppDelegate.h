#pragma once

#include <engine/application.h>

/// What the engine calls at launch and when the application leaves or re-enters the foreground.
class AppDelegate : public engine::ApplicationDelegate {
public:
    /// Sets up the window, language, stored defaults and music, then runs the splash.
    bool applicationDidFinishLaunching();
    /// Stops the frame loop and pauses the music.
    void applicationDidEnterBackground() override;
    /// Restarts the frame loop and brings back the sound that the switches allow.
    void applicationWillEnterForeground() override;
};
