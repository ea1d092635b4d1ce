#include "engine/log.h"
#include "platform/platform_backends.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {
namespace {

// The browser's fetch answers on the main thread between frames; answers wait in a queue until
// dispatch() so that callbacks still run inside the frame, as with any other client.
class FetchHttpClient final : public HttpClient {
public:
    ~FetchHttpClient() override {
        for (auto& [fetch, request] : m_inFlight) {
            fetch->userData = nullptr; // an abort must not reach this client any more
            emscripten_fetch_close(fetch);
        }
    }

    void send(HttpRequest request) override {
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, "GET");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = kTimeoutMs; // the browser's own connect time-out is shorter than this
        attr.userData = this;
        attr.onsuccess = &FetchHttpClient::finished;
        attr.onerror = &FetchHttpClient::finished;
        emscripten_fetch_t* fetch = emscripten_fetch(&attr, request.url.c_str());
        if (!fetch) {
            m_answered.emplace_back(std::move(request), HttpResponse{false, 0, {}, "the browser refused the request"});
            return;
        }
        m_inFlight.emplace(fetch, std::move(request));
    }

    void dispatch() override {
        auto answered = std::move(m_answered);
        m_answered.clear();
        for (auto& [request, response] : answered)
            if (request.callback) request.callback(request, response);
    }

    std::size_t getPendingCount() const override { return m_inFlight.size() + m_answered.size(); }

private:
    static constexpr unsigned kTimeoutMs = 10000;

    static void finished(emscripten_fetch_t* fetch) {
        auto* self = static_cast<FetchHttpClient*>(fetch->userData);
        if (self) self->answer(fetch);
        emscripten_fetch_close(fetch);
    }

    void answer(emscripten_fetch_t* fetch) {
        auto it = m_inFlight.find(fetch);
        if (it == m_inFlight.end()) return;
        HttpResponse response;
        response.status = fetch->status;
        response.succeeded = fetch->status >= 200 && fetch->status < 300;
        if (fetch->data && fetch->numBytes > 0)
            response.body.assign(fetch->data, fetch->data + static_cast<std::size_t>(fetch->numBytes));
        // The browser says no more than this about a request that got no answer (network, CORS, time-out).
        if (fetch->status == 0) response.error = fetch->statusText[0] ? fetch->statusText : "no answer";
        m_answered.emplace_back(std::move(it->second), std::move(response));
        m_inFlight.erase(it);
    }

    std::unordered_map<emscripten_fetch_t*, HttpRequest> m_inFlight;
    std::vector<std::pair<HttpRequest, HttpResponse>> m_answered;
};

} // namespace

std::unique_ptr<HttpClient> createHttpClient() { return std::make_unique<FetchHttpClient>(); }

} // namespace engine
