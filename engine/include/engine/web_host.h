#pragma once

// Web builds only (emscripten): what a browser page needs around a Host.

#include "engine/geometry.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Host;

/// Mounts the browser's lasting storage (IndexedDB) at `folder` and reads back what an earlier
/// visit kept there; `ready` runs once that is done (also when the browser has no such storage:
/// the folder then lasts as long as the page).
void openWebStorage(const std::string& folder, std::function<void()> ready);

/// The CSS size of the page's canvas in CSS pixels: the window size a host is opened with.
Size webCanvasSize();

/// Runs a host in a browser page. Pictures and sounds whose asset package has not arrived yet
/// are asked for at once: the game waits (no frame runs) until a screen's pictures and effects
/// are there, and music starts when it arrives. The browser's back button is the back key, and sound is
/// resumed on a touch, a click or a key (browsers keep it suspended until then).
class WebHost {
public:
    /// Installs itself over the picture loader and audio of a host that isOk(); one at a time.
    explicit WebHost(Host& host);
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    /// Starts the host's frames on the browser's animation frames and returns; the browser calls
    /// them from then on. Game time moves in whole steps of 1/60 s (at most 0.1 s a frame).
    void run();
    /// True while a screen waits for the pictures or effects of a package not yet downloaded.
    bool isWaiting() const;
    /// Seconds of game time run so far.
    double getElapsed() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
