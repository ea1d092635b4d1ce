#pragma once

#include "engine/http.h"

#include <chrono>
#include <cstddef>
#include <memory>

namespace engine {

/// libcurl on one worker thread.
class CurlHttpClient : public HttpClient {
public:
    /// The most of a response body kept: a longer one stops its transfer and fails the request,
    /// so an endless stream cannot fill the memory before the time-out.
    static constexpr std::size_t kMaxBodyBytes = 1024 * 1024;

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
    std::size_t getPendingCount() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
