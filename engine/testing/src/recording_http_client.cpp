/*
 * Keeps requests instead of sending them: respond() only queues an answer, and dispatch() later
 * passes it to the callback. A request's index links m_requests, m_answered and m_ready.
 */
#include "engine/testing/recording_http_client.h"

namespace engine {

void RecordingHttpClient::send(HttpRequest request) {
    m_requests.push_back(std::move(request));
    m_answered.push_back(false);
}

void RecordingHttpClient::respond(std::size_t index, HttpResponse response) {
    if (index < m_requests.size() && !m_answered[index]) m_ready.emplace_back(index, std::move(response));
}

void RecordingHttpClient::dispatch() {
    // Moved out first, so an answer queued from a callback waits for the next dispatch().
    auto ready = std::move(m_ready);
    m_ready.clear();
    for (auto& [index, response] : ready) {
        // Two answers can be queued for one request; the first wins.
        if (m_answered[index]) continue;
        m_answered[index] = true;
        HttpRequest& request = m_requests[index];
        if (request.callback) request.callback(request, response);
        request.target.reset(); // answered: the target need not live on
        request.callback = nullptr;
    }
}

std::size_t RecordingHttpClient::getPendingCount() const {
    std::size_t n = 0;
    for (bool a : m_answered) n += a ? 0 : 1;
    return n;
}

} // namespace engine
