/*
 * The constructor binds and listens before it starts one background thread, which takes a
 * connection, reads the request, records its target and answers before it accepts the next, so
 * requests are served one at a time. Tests share the target list with that thread under a mutex,
 * and the destructor ends it through an atomic flag. A /silent socket is parked for the destructor
 * to close; other connections are closed by the function that answered them. closedPort and
 * Unanswered stand apart and need no running server.
 */
#pragma once

// A tiny HTTP server on 127.0.0.1 for the client's tests. Routes:
//   /ok      200 "hello"
//   /missing 404 "no such page"
//   /binary  200 with every byte value 0..255, twice
//   /echo    200 with "METHOD body" of the request
//   /silent  accepts, reads, never answers (until the server stops)
//   /collect 200 "ok" (whatever the query)
//   /endless 200 with a body that never ends (until the client hangs up)
// Every request target (path and query) is kept, in arrival order.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackServer {
public:
    LoopbackServer() {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free one, so servers running side by side do not collide;
        // getsockname below reads back the choice.
        addr.sin_port = 0;
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(m_listen, 16);
        socklen_t len = sizeof addr;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        // Started last, once the socket listens and m_port is set. A client may connect before the
        // thread first polls: its connection waits in the queue.
        m_thread = std::thread([this] { run(); });
    }

    ~LoopbackServer() {
        // The order matters: the flag ends the thread's loops, and only after the join may m_held
        // be read without a lock and the polled socket be closed.
        m_stop = true;
        m_thread.join();
        for (int fd : m_held) ::close(fd);
        ::close(m_listen);
    }

    // `path` brings its own leading slash, as in url("/ok").
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

    /// A port on which nothing listens: bound once, then closed.
    static int closedPort() {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);
        return ntohs(addr.sin_port);
    }

    /// Request targets received so far (path with query), oldest first.
    std::vector<std::string> targets() const {
        // The copy is made under the lock, so the caller can walk it while the server thread goes
        // on appending.
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_targets;
    }

    /// A port whose listener never accepts and whose queue is full: connecting there hangs.
    struct Unanswered {
        int listener = -1;
        std::vector<int> queued;
        int port = 0;
        Unanswered() {
            listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
            ::listen(listener, 0);
            socklen_t len = sizeof addr;
            ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
            port = ntohs(addr.sin_port);
            // Fill the accept queue; later handshakes are dropped and retried by the client.
            for (int i = 0; i < 4; ++i) {
                // Non-blocking, because a connect that meets the full queue would otherwise hang
                // this constructor just as it is meant to hang the client. The result is ignored:
                // "in progress" is the expected answer.
                int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
                ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
                queued.push_back(fd);
            }
        }
        ~Unanswered() {
            for (int fd : queued) ::close(fd);
            ::close(listener);
        }
    };

    static std::string binaryBody() {
        std::string body;
        for (int round = 0; round < 2; ++round)
            for (int b = 0; b < 256; ++b) body.push_back(static_cast<char>(b));
        return body;
    }

private:
    void run() {
        while (!m_stop) {
            pollfd p{m_listen, POLLIN, 0};
            // The timeout bounds how long a stop goes unnoticed while no client connects; an idle
            // or interrupted poll simply leads back to the test of m_stop.
            if (::poll(&p, 1, 50) <= 0) continue;
            int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            serve(fd);
        }
    }

    // Returns what has arrived when the request is complete, the peer closes or 100 rounds are
    // used up, so the result may be partial or empty. An idle round waits 20 ms, so a mute client
    // holds the server for about 2 s.
    static std::string readRequest(int fd) {
        std::string data;
        char buf[4096];
        size_t headerEnd = std::string::npos;
        size_t contentLength = 0;
        for (int spins = 0; spins < 100; ++spins) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            data.append(buf, static_cast<size_t>(n));
            if (headerEnd == std::string::npos) {
                // Searches all data so far, not just the new piece, since the blank line may be
                // split between two reads.
                headerEnd = data.find("\r\n\r\n");
                if (headerEnd != std::string::npos) {
                    auto at = data.find("Content-Length: ");
                    // 16 is the length of "Content-Length: ", and stoul stops at the line's end.
                    // Without this header the length stays 0 and no body is waited for.
                    if (at != std::string::npos && at < headerEnd) contentLength = std::stoul(data.substr(at + 16));
                }
            }
            // With the blank line at 120 and a length of 5, the request is complete at 120 + 4 + 5
            // = 129 bytes.
            if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + contentLength) break;
        }
        return data;
    }

    void serve(int fd) {
        std::string request = readRequest(fd);
        std::string method = request.substr(0, request.find(' '));
        // In "GET /collect?a=1 HTTP/1.1" the target starts at 4 and ends before the space at 16.
        // An empty request has no space: npos + 1 wraps to 0, the target is empty, and it is still
        // recorded and answered with 404.
        auto pathStart = request.find(' ') + 1;
        std::string target = request.substr(pathStart, request.find(' ', pathStart) - pathStart);
        {
            // Recorded before any reply goes out, so a client that has its answer finds its target
            // in targets().
            std::lock_guard<std::mutex> lock(m_mutex);
            m_targets.push_back(target);
        }
        std::string path = target.substr(0, target.find('?'));
        auto bodyAt = request.find("\r\n\r\n");
        std::string body = bodyAt == std::string::npos ? "" : request.substr(bodyAt + 4);

        int status = 200;
        std::string reply;
        if (path == "/ok")
            reply = "hello";
        else if (path == "/collect")
            reply = "ok";
        else if (path == "/binary")
            reply = binaryBody();
        else if (path == "/echo")
            reply = method + " " + body;
        else if (path == "/silent") {
            m_held.push_back(fd); // keep it open and quiet
            return;
        } else if (path == "/endless") {
            streamForever(fd);
            return;
        } else {
            status = 404;
            reply = "no such page";
        }
        std::string head = "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Not Found") +
                           "\r\nContent-Length: " + std::to_string(reply.size()) +
                           "\r\nConnection: close\r\nContent-Type: application/octet-stream\r\n\r\n";
        std::string all = head + reply;
        size_t sent = 0;
        while (sent < all.size()) {
            // MSG_NOSIGNAL turns a write to a client that hung up into an error instead of a
            // SIGPIPE that would end the test process. send may take only part, hence the offset.
            ssize_t n = ::send(fd, all.data() + sent, all.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        ::close(fd);
    }

    // A body without a length, sent until the client stops reading or the server stops.
    void streamForever(int fd) {
        const std::string head = "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type: text/plain\r\n\r\n";
        const std::string chunk(64 * 1024, 'x');
        bool open = ::send(fd, head.data(), head.size(), MSG_NOSIGNAL) > 0;
        while (open && !m_stop) {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            // A hang-up shows as a poll flag or as a failed send; either ends the loop.
            open = (p.revents & (POLLERR | POLLHUP)) == 0 && ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL) > 0;
        }
        ::close(fd);
    }

    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    // Used by the server thread while it runs and by the destructor after the join, so it needs no
    // lock.
    std::vector<int> m_held;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_targets;
    std::thread m_thread;
};
