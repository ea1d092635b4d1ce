#pragma once

// An X server of the test's own, and a client of it that drives a program's window. Xlib's own
// header stays out of here: its macros clash with GoogleTest's names.
#include "child_process.h"
#include "env_guard.h"

#include <sys/types.h>

#include <memory>
#include <string>
#include <utility>

/// An Xvfb of the test's own, so that a test moving the pointer and pressing keys shares its
/// display with no other test running at the same time and never drives a real desktop. It
/// holds a connection of its own and ends when the last connection goes, so a test process
/// that dies takes its server with it.
class PrivateXServer {
public:
    /// Starts Xvfb with one screen of `width` × `height` on a display number it picks itself, and
    /// points DISPLAY at it; ok() is false when Xvfb is missing or does not come up in 10 s.
    PrivateXServer(int width, int height);
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool ok() const { return m_keeper != nullptr; }
    const std::string& display() const { return m_display; }

private:
    std::unique_ptr<ChildProcess> m_server;
    std::string m_display;
    struct _XDisplay* m_keeper = nullptr;
    EnvGuard m_env;
};

/// A second client of the X server: finds a program's window and sends it what a window manager,
/// a mouse and a keyboard would (through XTest, so the server makes real input events of them).
class XClient {
public:
    using Window = unsigned long;
    enum class Key { F };

    /// Connects to $DISPLAY.
    XClient();
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool ok() const { return m_display != nullptr; }

    /// The top-level window whose _NET_WM_PID is `pid` (SDL sets it), or 0.
    Window windowOf(pid_t pid);
    /// Where the window's top-left pixel is on the screen.
    std::pair<int, int> originOf(Window window);
    /// As a user dragging the window's corner, or a window manager placing it.
    void resize(Window window, int width, int height);
    void moveResize(Window window, int screenX, int screenY, int width, int height);
    /// The window manager's close button: a WM_DELETE_WINDOW message.
    void close(Window window);
    /// Gives the window the keyboard focus, as a click on it does under a window manager.
    void focus(Window window);
    /// Opens a small window of this client's own and gives it the focus, as another program
    /// opening its window does; it goes with the client.
    Window openFocusedWindow();

    void movePointer(int screenX, int screenY);
    /// The left button.
    void button(bool down);
    void key(Key key, bool down);

private:
    struct _XDisplay* m_display;
};
