#pragma once

#include "engine/http.h"

#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

namespace engine {

/// Keeps requests for tests, which answer them by hand; nothing leaves the machine.
class RecordingHttpClient : public HttpClient {
public:
    void send(HttpRequest request) override;
    void dispatch() override;
    std::size_t getPendingCount() const override;

    /// Every request ever sent, oldest first (answered ones included).
    const std::deque<HttpRequest>& getRequests() const { return m_requests; }
    /// Queues the answer to request `index`; its callback runs at the next dispatch().
    void respond(std::size_t index, HttpResponse response);

private:
    std::deque<HttpRequest> m_requests; // a deque: a callback may send while its request is in use
    std::vector<bool> m_answered;
    std::vector<std::pair<std::size_t, HttpResponse>> m_ready;
};

} // namespace engine
