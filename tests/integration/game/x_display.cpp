/*
 * Starts a private Xvfb and, over separate connections, sends its windows what a person or a
 * window manager would. The server has to be up first: it points DISPLAY at itself, and each
 * client then connects to whatever DISPLAY names. Clients share one process-wide Xlib error
 * handler, installed with the first of them and removed with the last. Requests that change
 * something end in XSync, so the server has handled them before the caller goes on to run the
 * game.
 */
#include "x_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>
#include <unistd.h>

#include <set>

namespace {

// Windows come and go while a client walks them (a program opening its window makes and drops
// others): a request about one that just went fails with BadWindow, which Xlib's default handler
// turns into an exit. Errors on this client's own connections are ignored; others go on as before.
std::set<Display*> g_ourDisplays;
XErrorHandler g_previousHandler = nullptr;

int ignoreOurErrors(Display* display, XErrorEvent* error) {
    if (g_ourDisplays.count(display)) return 0;
    return g_previousHandler ? g_previousHandler(display, error) : 0;
}

} // namespace

PrivateXServer::PrivateXServer(int width, int height) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // The child inherits the pipe's write end under the same number, which is how `-displayfd` can
    // name it.
    m_server = std::make_unique<ChildProcess>(ChildProcess::Options{
        {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp", "-terminate"}});
    ::close(fds[1]);
    // Xvfb writes the display's number and a newline once it takes clients.
    std::string number;
    // Each byte gets its own 10 s wait. With the parent's write end closed, an Xvfb that dies ends
    // the pipe, so the read returns 0 at once. "99" and a newline give ":99".
    pollfd wait{fds[0], POLLIN, 0};
    char c = 0;
    while (m_server->started() && ::poll(&wait, 1, 10000) == 1 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    // A wait that ran out after "9" leaves '9' in `c`, so half a number is refused.
    if (c != '\n' || number.empty()) return;
    m_display = ":" + number;
    // Under `-terminate` the server would stop when a test's last client left; this connection
    // keeps it up between clients.
    m_keeper = XOpenDisplay(m_display.c_str());
    if (m_keeper) m_env.set("DISPLAY", m_display.c_str());
}

PrivateXServer::~PrivateXServer() {
    if (m_keeper) XCloseDisplay(m_keeper);
    if (m_server && m_server->started() && !m_server->waitForExit(std::chrono::seconds(5))) {
        m_server->signal(SIGTERM);
        (void)m_server->waitForExit(std::chrono::seconds(5));
    }
}

XClient::XClient() : m_display(XOpenDisplay(nullptr)) {
    if (!m_display) return;
    // Only the first client saves the old handler: a second would save ignoreOurErrors itself,
    // which would then call itself without end.
    if (g_ourDisplays.empty()) g_previousHandler = XSetErrorHandler(ignoreOurErrors);
    g_ourDisplays.insert(m_display);
}

XClient::~XClient() {
    if (!m_display) return;
    // Closing still flushes requests and can report errors, so the display leaves the set only
    // afterwards.
    XCloseDisplay(m_display);
    g_ourDisplays.erase(m_display);
    if (g_ourDisplays.empty()) XSetErrorHandler(g_previousHandler);
}

XClient::Window XClient::windowOf(pid_t pid) {
    const Atom pidAtom = XInternAtom(m_display, "_NET_WM_PID", False);
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        // Xlib hands format 32 items over as longs, even where a long has 64 bits. A window that
        // has gone, or has no such property, fails the test and the walk goes on.
        if (XGetWindowProperty(m_display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                               &after, &data) == Success &&
            data && items == 1 && *reinterpret_cast<unsigned long*>(data) == static_cast<unsigned long>(pid))
            found = children[i];
        if (data) XFree(data);
    }
    if (children) XFree(children);
    return found;
}

std::pair<int, int> XClient::originOf(Window window) {
    int x = 0, y = 0;
    ::Window child = 0;
    XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
    return {x, y};
}

void XClient::resize(Window window, int width, int height) {
    XResizeWindow(m_display, window, unsigned(width), unsigned(height));
    XSync(m_display, False);
}

void XClient::moveResize(Window window, int screenX, int screenY, int width, int height) {
    XMoveResizeWindow(m_display, window, screenX, screenY, unsigned(width), unsigned(height));
    XSync(m_display, False);
}

void XClient::close(Window window) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the message goes to the client that created the window.
    XSendEvent(m_display, window, False, NoEventMask, &e);
    XSync(m_display, False);
}

void XClient::focus(Window window) {
    XSetInputFocus(m_display, window, RevertToParent, CurrentTime);
    XSync(m_display, False);
}

XClient::Window XClient::openFocusedWindow() {
    const ::Window window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 200, 300, 0, 0, 0);
    XMapWindow(m_display, window);
    XSync(m_display, False);
    // Only a window on show can take the focus.
    XWindowAttributes attributes{};
    // Waits at most 200 × 10 ms, about 2 s.
    for (int i = 0; i < 200 && XGetWindowAttributes(m_display, window, &attributes) &&
                    attributes.map_state != IsViewable;
         ++i)
        ::usleep(10000);
    focus(window);
    return window;
}

void XClient::movePointer(int screenX, int screenY) {
    XTestFakeMotionEvent(m_display, -1, screenX, screenY, CurrentTime);
    XSync(m_display, False);
}

void XClient::button(bool down) {
    XTestFakeButtonEvent(m_display, 1, down ? True : False, CurrentTime);
    XSync(m_display, False);
}

void XClient::key(Key key, bool down) {
    // XTest takes keycodes, so the symbol is looked up in the server's keymap; a new Key needs its
    // own symbol here.
    const KeySym symbol = key == Key::F ? XK_f : NoSymbol;
    XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, symbol), down ? True : False, CurrentTime);
    XSync(m_display, False);
}
