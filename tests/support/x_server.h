#pragma once

// An X server of the test's own (Xvfb), so that a test moving the pointer and pressing keys shares
// its display with no other test running at the same time and never drives a real desktop.
#include "child_process.h"
#include "env_guard.h"

#include <poll.h>
#include <unistd.h>

#include <memory>
#include <string>

class PrivateXServer {
public:
    /// Starts Xvfb with one screen of `width` × `height` on a display number it picks itself, and
    /// points DISPLAY at it; ok() is false when Xvfb is missing or does not come up in 10 s.
    PrivateXServer(int width, int height) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        m_server = std::make_unique<ChildProcess>(ChildProcess::Options{
            {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp"}});
        ::close(fds[1]);
        // Xvfb writes the display's number and a newline once it takes clients.
        std::string number;
        pollfd wait{fds[0], POLLIN, 0};
        char c = 0;
        while (m_server->started() && ::poll(&wait, 1, 10000) == 1 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (c != '\n' || number.empty()) return;
        m_display = ":" + number;
        m_env.set("DISPLAY", m_display.c_str());
    }
    ~PrivateXServer() {
        if (m_server && m_server->started()) {
            m_server->signal(SIGTERM);
            (void)m_server->waitForExit(std::chrono::seconds(5));
        }
    }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool ok() const { return !m_display.empty(); }
    const std::string& display() const { return m_display; }

private:
    std::unique_ptr<ChildProcess> m_server;
    std::string m_display;
    EnvGuard m_env;
};
