#pragma once

#include "engine/ref.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct HttpResponse;

/// One GET request. Everything but the transfer itself (the callback, the target) stays on the main thread.
struct HttpRequest {
    using Callback = std::function<void(const HttpRequest& request, const HttpResponse& response)>;

    std::string url;
    std::string tag;
    /// Kept alive until the callback has run (or the client is destroyed), and released on the main thread.
    RefPtr<Ref> target;
    Callback callback;
};

struct HttpResponse {
    bool succeeded = false; ///< a transfer completed and the status is 2xx
    long status = 0;        ///< HTTP status, 0 when no answer came
    std::vector<char> body; ///< bytes as received; may hold zeros
    std::string error;      ///< the transport's error text when no answer came, else ""
};

/// Sends requests in the background; responses come back only through dispatch(), on the calling thread.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual void send(HttpRequest request) = 0;
    /// Runs the callbacks of every response that has arrived; call once a frame on the main thread.
    virtual void dispatch() = 0;
    /// Requests sent and not yet called back.
    virtual std::size_t getPendingCount() const = 0;
};

} // namespace engine
