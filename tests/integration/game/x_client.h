#pragma once

// A second client of the X server: finds a program's window and sends it what a window manager,
// a mouse and a keyboard would (through XTest, so the server makes real input events of them).
// Xlib's own header stays out: its macros clash with GoogleTest's names.
#include <sys/types.h>

#include <utility>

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

    void movePointer(int screenX, int screenY);
    /// The left button.
    void button(bool down);
    void key(Key key, bool down);

private:
    struct _XDisplay* m_display;
};
