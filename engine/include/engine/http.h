#pragma once

#include "engine/ref.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct HttpResponse;

/// One request. Everything but the transfer itself (the callback, the target) stays on the main thread.
struct HttpRequest {
    enum class Method { Get, Post, Put, Delete };
    using Callback = std::function<void(const HttpRequest& request, const HttpResponse& response)>;

    Method method = Method::Get;
    std::string url;
    std::string tag;
    std::vector<std::string> headers; ///< "Name: value"
    std::string body;                 ///< sent with Post and Put
    /// Kept alive until the callback has run (or the client is destroyed), and released on the main thread.
    RefPtr<Ref> target;
    Callback callback;
};

struct HttpResponse {
    bool succeeded = false; ///< a transfer completed and the status is 2xx
    long status = 0;        ///< HTTP status, 0 when no answer came
    std::vector<char> body; ///< bytes as received; may hold zeros
    std::string error;      ///< the transport's error text when no answer came, else ""
    std::vector<std::string> headers;
};

/// Sends requests in the background; responses come back only through dispatch(), on the calling thread.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual void send(HttpRequest request) = 0;
    /// Runs the callbacks of every response that has arrived; call once a frame on the main thread.
    virtual void dispatch() = 0;
    /// Requests sent and not yet called back.
    virtual size_t pending() const = 0;
};

/// libcurl on one worker thread.
class CurlHttpClient : public HttpClient {
public:
    struct Timeouts {
        std::chrono::milliseconds connect{5000};
        std::chrono::milliseconds total{10000};
    };

    CurlHttpClient();
    explicit CurlHttpClient(Timeouts timeouts);
    /// Abandons transfers in flight without calling back; returns within a fraction of a second.
    ~CurlHttpClient() override;

    void send(HttpRequest request) override;
    void dispatch() override;
    size_t pending() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

/// Keeps requests for tests, which answer them by hand; nothing leaves the machine.
class RecordingHttpClient : public HttpClient {
public:
    void send(HttpRequest request) override;
    void dispatch() override;
    size_t pending() const override;

    /// Every request ever sent, oldest first (answered ones included).
    const std::vector<HttpRequest>& requests() const { return m_requests; }
    /// Queues the answer to request `index`; its callback runs at the next dispatch().
    void respond(size_t index, HttpResponse response);

private:
    std::vector<HttpRequest> m_requests;
    std::vector<bool> m_answered;
    std::vector<std::pair<size_t, HttpResponse>> m_ready;
};

} // namespace engine
