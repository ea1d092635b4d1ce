/*
 * Sends HTTP GET requests through libcurl on a worker thread and hands the results back to the
 * main thread. send() keeps the request in waiting and queues a Job holding its id and URL. The
 * worker turns that into a Transfer, drives it, and queues the response in done. dispatch()
 * matches the response to its request by id and runs the callback on its own caller's thread. The
 * mutex guards the two queues, while waiting and nextId belong to the main thread and need no
 * lock.
 */
#include "curl_http_client.h"

#include "engine/log.h"
#include "platform/curl_library.h"
#include "platform_backends.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace engine {
namespace {

// What the worker needs of a request: plain data, nothing the main thread owns.
struct Job {
    unsigned long id = 0;
    std::string url;
};

struct Transfer {
    Job job;
    CURL* easy = nullptr;
    char error[CURL_ERROR_SIZE] = {};
    HttpResponse response;
    bool tooLong = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // The subtraction cannot wrap, since a body over the limit is refused before it is stored.
    // With 1,040,000 bytes held, a chunk of 8,576 still fits and one of 8,577 stops the transfer.
    if (n > CurlHttpClient::kMaxBodyBytes - t->response.body.size()) {
        t->tooLong = true;
        return 0; // stops the transfer
    }
    t->response.body.insert(t->response.body.end(), data, data + n);
    return n;
}

} // namespace

struct CurlHttpClient::Impl {
    Timeouts timeouts;
    const Curl* api = nullptr; // with the worker
    // Doubles as the "worker started" flag. The worker drives it; until the worker is joined, the
    // main thread may only call multiWakeup on it, which libcurl allows from another thread.
    CURLM* multi = nullptr;

    // Shared with the worker.
    std::mutex mutex;
    std::deque<Job> incoming;
    std::deque<std::pair<unsigned long, HttpResponse>> done;
    std::atomic<bool> quit{false};

    // Main thread only.
    unsigned long nextId = 1;
    // Requests whose callback has not been called yet, by id.
    std::map<unsigned long, HttpRequest> waiting;

    std::thread worker;

    explicit Impl(Timeouts t) : timeouts(t) {}

    // libcurl (and the TLS library behind it) and the worker start with the first request: a run
    // that sends nothing (no analytics host) pays for neither.
    bool startWorker() {
        if (multi) return true;
        api = curl();
        if (!api) return false;
        multi = api->multiInit();
        worker = std::thread([this] { run(); });
        return true;
    }

    ~Impl() {
        if (!multi) return;
        // The flag is set before the wakeup, so the woken worker sees it and leaves its loop.
        // Cleanup waits for the join, because run() still removes its handles from multi on the
        // way out.
        quit = true;
        api->multiWakeup(multi);
        worker.join();
        api->multiCleanup(multi);
    }

    void start(std::map<unsigned long, Transfer*>& active, Job job) {
        // On the heap because libcurl keeps pointers to the Transfer and its error buffer; it must
        // not move or go before release().
        auto* t = new Transfer;
        t->job = std::move(job);
        t->easy = api->easyInit();
        CURL* e = t->easy;
        api->easySetopt(e, CURLOPT_URL, t->job.url.c_str());
        // Numeric options travel through variadic arguments, where libcurl expects a long, hence
        // the casts and the L suffixes.
        api->easySetopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts.connect.count()));
        api->easySetopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(timeouts.total.count()));
        api->easySetopt(e, CURLOPT_NOSIGNAL, 1L); // worker thread: no SIGALRM for DNS time-outs
        api->easySetopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        api->easySetopt(e, CURLOPT_MAXREDIRS, 5L);
        api->easySetopt(e, CURLOPT_WRITEFUNCTION, onBody);
        api->easySetopt(e, CURLOPT_WRITEDATA, t);
        api->easySetopt(e, CURLOPT_ERRORBUFFER, t->error);
        api->easySetopt(e, CURLOPT_PRIVATE, t);
        api->multiAddHandle(multi, e);
        active.emplace(t->job.id, t);
    }

    void release(Transfer* t) const {
        // The handle leaves multi before its cleanup, and the Transfer goes last because the
        // handle points into it.
        api->multiRemoveHandle(multi, t->easy);
        api->easyCleanup(t->easy);
        delete t;
    }

    void run() {
        std::map<unsigned long, Transfer*> active;
        while (!quit) {
            {
                // Swapped out under the lock and started outside it, so send() is not held up by
                // the set-up.
                std::deque<Job> jobs;
                {
                    std::lock_guard lock(mutex);
                    jobs.swap(incoming);
                }
                for (Job& j : jobs) start(active, std::move(j));
            }
            int running = 0;
            api->multiPerform(multi, &running);
            int left = 0;
            while (CURLMsg* msg = api->multiInfoRead(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Transfer* t = nullptr;
                api->easyGetinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
                // Copied now: msg is no longer valid once release() has removed the handle.
                CURLcode code = msg->data.result;
                HttpResponse r = std::move(t->response);
                if (code == CURLE_OK) {
                    api->easyGetinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.status);
                    r.succeeded = r.status >= 200 && r.status < 300;
                } else if (t->tooLong) {
                    api->easyGetinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.status);
                    r.error = "the response body is longer than " + std::to_string(kMaxBodyBytes) + " bytes";
                } else {
                    r.status = 0;
                    r.error = t->error[0] ? t->error : api->easyStrerror(code);
                }
                unsigned long id = t->job.id;
                active.erase(id);
                release(t);
                std::lock_guard lock(mutex);
                done.emplace_back(id, std::move(r));
            }
            // Sleeps until a socket is ready, a request comes in (wakeup) or curl's own timer.
            api->multiPoll(multi, nullptr, 0, 200, nullptr);
        }
        for (auto& [id, t] : active) release(t);
    }
};

CurlHttpClient::CurlHttpClient() : CurlHttpClient(Timeouts{}) {}

std::unique_ptr<HttpClient> createHttpClient() { return std::make_unique<CurlHttpClient>(); }
CurlHttpClient::CurlHttpClient(Timeouts timeouts) : m_impl(std::make_unique<Impl>(timeouts)) {}
CurlHttpClient::~CurlHttpClient() = default;

void CurlHttpClient::send(HttpRequest request) {
    Impl& d = *m_impl;
    // The URL is copied here, before the request is moved into waiting.
    Job job{d.nextId++, request.url};
    d.waiting.emplace(job.id, std::move(request));
    if (!d.startWorker()) {
        // No libcurl on this machine: the request fails as an unreachable host would, at the next dispatch.
        HttpResponse failed;
        failed.error = "no HTTP library";
        std::lock_guard lock(d.mutex);
        d.done.emplace_back(job.id, std::move(failed));
        return;
    }
    {
        std::lock_guard lock(d.mutex);
        d.incoming.push_back(std::move(job));
    }
    d.api->multiWakeup(d.multi);
}

void CurlHttpClient::dispatch() {
    Impl& d = *m_impl;
    std::deque<std::pair<unsigned long, HttpResponse>> ready;
    {
        std::lock_guard lock(d.mutex);
        // Callbacks run without the lock, so one may call send(), which takes the same mutex.
        // Results that arrive meanwhile wait for the next dispatch().
        ready.swap(d.done);
    }
    for (auto& [id, response] : ready) {
        auto it = d.waiting.find(id);
        if (it == d.waiting.end()) continue;
        // Taken out of waiting before the callback, so getPendingCount() no longer counts it
        // there.
        HttpRequest request = std::move(it->second);
        d.waiting.erase(it);
        if (!response.succeeded)
            log("http: GET %s failed: %s", request.url.c_str(),
                response.error.empty() ? ("status " + std::to_string(response.status)).c_str()
                                       : response.error.c_str());
        // The request (and with it the target) lives until its callback returns.
        if (request.callback) request.callback(request, response);
    }
}

std::size_t CurlHttpClient::getPendingCount() const { return m_impl->waiting.size(); }

} // namespace engine
