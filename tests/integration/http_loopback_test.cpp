/*
 * Sends real HTTP requests over loopback sockets and checks what the callback gets: status, body,
 * error text, calling thread and target lifetime. Answers are handed over inside dispatch(), so
 * something must keep calling it after send(). A shared helper does this for the tests that need
 * one answer at a time. The lifetime and shutdown tests send by hand to look at the state in
 * between, and the last test lets the host's frame do the delivering.
 */
#include "engine/director.h"
#include "engine/host.h"
#include "engine/http.h"
#include "engine/node.h"
#include "engine/services.h"
#include "loopback_server.h"
#include "pin_libraries.h"
#include "platform/curl_http_client.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

using namespace std::chrono_literals;
using engine::CurlHttpClient;
using engine::HttpRequest;
using engine::HttpResponse;

namespace {

// What the callback saw, copied out so that it can be checked after the request and its response
// are gone.
struct Outcome {
    HttpResponse response;
    std::string tag;
    std::thread::id thread;
};

// Pumps the client the way a frame loop does, until the answer comes or the deadline passes.
std::optional<Outcome> fetch(CurlHttpClient& client, HttpRequest request, std::chrono::milliseconds deadline = 5s) {
    std::optional<Outcome> out;
    // The callback writes into a local, so it must run before this function returns. After an
    // empty result the caller must not dispatch the same client again.
    request.callback = [&out](const HttpRequest& r, const HttpResponse& response) {
        out = Outcome{response, r.tag, std::this_thread::get_id()};
    };
    client.send(std::move(request));
    auto until = std::chrono::steady_clock::now() + deadline;
    while (!out && std::chrono::steady_clock::now() < until) {
        client.dispatch();
        std::this_thread::sleep_for(2ms);
    }
    return out;
}

// A target that says when it is freed.
struct Watched : engine::Ref {
    // The flag must outlive the object, because the destructor writes through this reference.
    // Tests declare it before the client that may hold the last owner.
    explicit Watched(bool& gone) : m_gone(gone) {}
    ~Watched() override { m_gone = true; }
    bool& m_gone;
};

HttpRequest get(const std::string& url, const std::string& tag = "t") {
    HttpRequest r;
    r.url = url;
    r.tag = tag;
    return r;
}

} // namespace

TEST(HttpLoopback, AnswersArriveOnTheCallingThreadWithStatusAndBody) {
    LoopbackServer server;
    CurlHttpClient client;
    auto ok = fetch(client, get(server.url("/ok"), "POST test1"));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->thread, std::this_thread::get_id());
    EXPECT_TRUE(ok->response.succeeded);
    EXPECT_EQ(ok->response.status, 200);
    // The body is raw bytes. Building the string from both iterators takes its length from the
    // body, so a zero byte would not cut it short.
    EXPECT_EQ(std::string(ok->response.body.begin(), ok->response.body.end()), "hello");
    EXPECT_EQ(ok->response.error, "");
    EXPECT_EQ(ok->tag, "POST test1");
    EXPECT_EQ(client.getPendingCount(), 0u);
}

TEST(HttpLoopback, ErrorStatusIsAnAnswerNotATransportError) {
    LoopbackServer server;
    CurlHttpClient client;
    auto r = fetch(client, get(server.url("/missing")));
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->response.succeeded);
    EXPECT_EQ(r->response.status, 404);
    EXPECT_EQ(std::string(r->response.body.begin(), r->response.body.end()), "no such page");
    // An empty error beside a failed result means that the server did answer. A transport failure
    // has status 0 and a text here instead.
    EXPECT_EQ(r->response.error, "");
}

TEST(HttpLoopback, BinaryBodyKeepsEveryByte) {
    LoopbackServer server;
    CurlHttpClient client;
    auto r = fetch(client, get(server.url("/binary")));
    ASSERT_TRUE(r);
    EXPECT_EQ(std::string(r->response.body.begin(), r->response.body.end()), LoopbackServer::binaryBody());
}

// A server that streams forever must not make the client buffer until its time-out.
TEST(HttpLoopback, AnEndlessBodyStopsAtTheCapAndFailsTheRequest) {
    LoopbackServer server;
    CurlHttpClient client;
    // Reaching the cap takes longer than a small answer, hence 8 s instead of the default 5 s.
    auto r = fetch(client, get(server.url("/endless")), 8s);
    ASSERT_TRUE(r) << "still reading at the deadline";
    EXPECT_FALSE(r->response.succeeded);
    // The status came with the headers, before the cap was hit, so a 200 alone does not prove
    // success.
    EXPECT_EQ(r->response.status, 200);
    EXPECT_LE(r->response.body.size(), CurlHttpClient::kMaxBodyBytes);
    EXPECT_NE(r->response.error.find("longer than"), std::string::npos) << r->response.error;
    // A second request on the same client shows that the aborted transfer did not block it.
    auto next = fetch(client, get(server.url("/ok")));
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->response.succeeded);
}

TEST(HttpLoopback, RequestsGoOutAsGetsWithoutABody) {
    LoopbackServer server;
    CurlHttpClient client;
    auto r = fetch(client, get(server.url("/echo")));
    ASSERT_TRUE(r);
    // Nothing may follow the space after the method: an echoed body would show up there.
    EXPECT_EQ(std::string(r->response.body.begin(), r->response.body.end()), "GET ");
}

TEST(HttpLoopback, RefusedConnectionReportsTheTransportError) {
    CurlHttpClient client;
    auto r = fetch(client, get("http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/ok"));
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->response.succeeded);
    EXPECT_EQ(r->response.status, 0);
    EXPECT_NE(r->response.error, "");
}

TEST(HttpLoopback, SilentServerTimesOutAndLaterRequestsStillWork) {
    LoopbackServer server;
    // The connect limit comes first, the total limit second. The server accepts but stays silent,
    // so the 400 ms total is what ends this request.
    CurlHttpClient client(CurlHttpClient::Timeouts{1000ms, 400ms});
    auto start = std::chrono::steady_clock::now();
    auto r = fetch(client, get(server.url("/silent")));
    auto took = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(r) << "a silent server must end in a time-out, not a hang";
    EXPECT_FALSE(r->response.succeeded);
    EXPECT_EQ(r->response.status, 0);
    EXPECT_NE(r->response.error, "");
    // The lower bound, with 50 ms of slack, rules out a failure that came early for another
    // reason.
    EXPECT_GE(took, 350ms);
    EXPECT_LT(took, 3s);
    auto after = fetch(client, get(server.url("/ok")));
    ASSERT_TRUE(after);
    EXPECT_EQ(after->response.status, 200);
}

TEST(HttpLoopback, ConnectionThatNeverOpensEndsAtTheConnectTimeout) {
    LoopbackServer::Unanswered nobody;
    // The 20 s total limit lies beyond fetch's 5 s deadline. If the connect limit did not work,
    // fetch would return empty and the test would fail.
    CurlHttpClient client(CurlHttpClient::Timeouts{300ms, 20000ms});
    auto start = std::chrono::steady_clock::now();
    auto r = fetch(client, get("http://127.0.0.1:" + std::to_string(nobody.port) + "/ok"));
    auto took = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(r);
    EXPECT_EQ(r->response.status, 0);
    EXPECT_NE(r->response.error, "");
    EXPECT_GE(took, 250ms);
    EXPECT_LT(took, 3s) << "the connect time-out, not the total one, must end it";
}

TEST(HttpLoopback, TargetLivesUntilItsCallbackHasRun) {
    LoopbackServer server;
    CurlHttpClient client;
    bool gone = false;
    auto* target = new Watched(gone);
    bool aliveInCallback = false;
    bool called = false;
    HttpRequest r = get(server.url("/ok"));
    r.target = target;
    r.callback = [&](const HttpRequest& req, const HttpResponse&) {
        // The flag is read first, and the pointers are only compared, so a freed target is never
        // dereferenced.
        aliveInCallback = !gone && req.target.get() == target;
        called = true;
    };
    // Moving matters: a reference left in the local request would keep the target alive and spoil
    // the last check.
    client.send(std::move(r));
    EXPECT_FALSE(gone) << "the client must hold the target while the request is out";
    // 2500 rounds of at least 2 ms give the same 5 s as fetch, which cannot be used here because
    // it sets its own callback.
    for (int i = 0; i < 2500 && !called; ++i) {
        client.dispatch();
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_TRUE(called);
    EXPECT_TRUE(aliveInCallback);
    EXPECT_TRUE(gone) << "after its callback the request lets the target go";
}

TEST(HttpLoopback, QuittingWithRequestsPendingNeitherHangsNorCallsBack) {
    LoopbackServer server;
    bool gone[3] = {false, false, false};
    bool called = false;
    auto start = std::chrono::steady_clock::now();
    {
        // Both limits are far above the 2 s allowed below, so a destructor that waited for the
        // transfers to time out would be noticed.
        CurlHttpClient client(CurlHttpClient::Timeouts{5000ms, 30000ms});
        for (int i = 0; i < 3; ++i) {
            HttpRequest r = get(server.url("/silent"));
            r.target = new Watched(gone[i]);
            r.callback = [&](const HttpRequest&, const HttpResponse&) { called = true; };
            client.send(std::move(r));
        }
        std::this_thread::sleep_for(100ms); // let the transfers start
        client.dispatch();
        // Dispatching with no answer ready must neither drop a request nor release its target.
        EXPECT_EQ(client.getPendingCount(), 3u);
        EXPECT_FALSE(gone[0]);
    }
    // The client was destroyed at the end of the block, while the server was still up and silent.
    // The time includes the 100 ms sleep.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_FALSE(called);
    EXPECT_TRUE(gone[0] && gone[1] && gone[2]) << "pending targets are released when the client goes";
}

// The host's frame is where answers reach the game: a node kept alive only by its request.
TEST(HttpLoopback, HostFrameDeliversTheAnswerToANodeKeptAliveByTheRequest) {
    LoopbackServer server;
    TempDir data;
    engine::Director::instance().reset();
    engine::HostOptions o;
    o.applicationName = "engine-test";
    o.designSize = {320, 568};
    o.headless = true;
    // About a tenth of the design size (568 / 10 rounds to 57), as this test never looks at the
    // picture.
    o.pixelWidth = 32;
    o.pixelHeight = 57;
    o.writableDir = data.path();
    engine::Host host(o);
    pinLoadedLibraries();

    bool called = false;
    int ownersInCallback = 0;
    {
        HttpRequest r = get(server.url("/ok"), "POST test1");
        auto node = engine::Node::create();
        r.target = node;
        r.callback = [&](const HttpRequest& req, const HttpResponse& res) {
            // Only a 200 ends the loop below early. With any other answer it runs out and the test
            // fails.
            called = res.status == 200;
            ownersInCallback = req.target->getRefCount();
        };
        // No client is created here: the request goes to the current HTTP service, and
        // host.frame() has to deliver its answer.
        engine::http().send(std::move(r));
    } // the game drops its reference at once, as the analytics sender does
    for (int i = 0; i < 500 && !called; ++i) {
        host.frame(1.0 / 60);
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_TRUE(called);
    EXPECT_GE(ownersInCallback, 1);
    engine::Director::instance().reset();
}
