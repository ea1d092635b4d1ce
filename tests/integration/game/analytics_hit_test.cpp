// The screen-view hit against a real HTTP server on the loopback interface.

#include "GameHarness.h"
#include "Main_Screen.h"
#include "counting.h"
#include "loopback_server.h"
#include "platform/GoogleAnalyticsUrl.h"

#include <engine/http.h>
#include <engine/log.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The analytics settings are one object shared by the whole process. The fixture copies them
// before each test and puts them back afterwards, so a test can change the host and ids without
// affecting the next one.
class AnalyticsHit : public ::testing::Test {
protected:
    void SetUp() override { saved = analyticsConfig(); }
    void TearDown() override { analyticsConfig() = saved; }

    // Runs frames until `done` holds or a few seconds have passed.
    template <class F>
    static void runUntil(GameHarness& game, F done) {
        // The condition is asked before each frame, so one that already holds runs none. Reaching
        // the cap of 600 frames is silent; callers have to check the outcome themselves.
        for (int i = 0; i < 600 && !done(); ++i) game.frames(1);
    }

    // The request targets a loopback server receives while the game reaches its title screen
    // with these ids.
    static std::vector<std::string> titleHit(const std::string& trackingId, const std::string& applicationId) {
        LoopbackServer server;
        // Cuts off the seven characters of the scheme, because the setting holds only a host and
        // port.
        analyticsConfig().host = server.url("").substr(std::string("http://").size());
        analyticsConfig().trackingId = trackingId;
        analyticsConfig().applicationId = applicationId;
        HarnessOptions options;
        options.realHttp = true;
        GameHarness game(options);
        game.launch();
        game.advance(2.05);
        // Waits for the logged answer rather than for the server to see the request, so the
        // response has been handled by the time a test checks the log.
        runUntil(game, [] { return engine::logContains("Success. Thank You"); });
        // The targets are copied out while the server is still running. On return the game is
        // destroyed before the server, which was declared first.
        return server.targets();
    }

    AnalyticsConfig saved;
};

} // namespace

TEST_F(AnalyticsHit, TheServerReceivesFifteenParametersInTheirOrder) {
    const std::vector<std::string> targets = titleHit("UA-TEST-1", "org.example.glimmer");
    ASSERT_EQ(targets.size(), 1u);
    // Comparing the whole string checks the order as well as the values. The cid value is the
    // application name followed directly by the tracking id, so that id appears twice.
    EXPECT_EQ(targets[0], "/collect?v=1&ul=en-us&t=appview&sr=320x568&an=glimmer%20fete&a=448166238&tid=UA-TEST-1"
                          "&aid=org.example.glimmer&cid=glimmer%20feteUA-TEST-1&_u=.sB&av=1.0.3&_v=ma1b3"
                          "&cd=Main%20Screen&qt=2500&z=185");
    EXPECT_TRUE(engine::logContains("POST test1 completed"));
    EXPECT_TRUE(engine::logContains("response code: 200"));
    EXPECT_TRUE(engine::logContains("response code: HTTP Status Code: 200, tag = POST test1"));
}

TEST_F(AnalyticsHit, ARefusedConnectionIsLoggedAndPlayGoesOn) {
    analyticsConfig().host = "127.0.0.1:" + std::to_string(LoopbackServer::closedPort());
    HarnessOptions options;
    options.realHttp = true;
    GameHarness game(options);
    game.launch();
    game.advance(2.05);
    runUntil(game, [] { return engine::logContains("response failed"); });
    EXPECT_TRUE(engine::logContains("response failed"));
    EXPECT_TRUE(engine::logContains("error buffer: "));
    game.advance(3.2);
    EXPECT_EQ(game.screen(), "Main_Screen");
    // The failed request must also be finished with, not left pending.
    EXPECT_EQ(engine::http().getPendingCount(), 0u);
}

TEST_F(AnalyticsHit, NothingLeavesTheMachineWithoutAHost) {
    analyticsConfig().host.clear();
    GameHarness game;
    game.launch();
    game.advance(2.05);
    EXPECT_TRUE(game.http().getRequests().empty());
    EXPECT_TRUE(engine::logContains("Analytics: no host set, screen view \"Main Screen\" not sent"));
}

TEST_F(AnalyticsHit, EveryEntryOfAScreenSendsOneHitWithItsEncodedName) {
    analyticsConfig().host = "stats.invalid";
    GameHarness game;
    game.launchToTitle();
    for (int visit = 0; visit < 3; ++visit) {
        game.tapNode(*game.layer<Main_Screen>()->playButton);
        game.advance(3.2);
        game.back();
        game.advance(3.1); // the new title screen takes touches after 3.0 s
    }
    int levelHits = 0;
    for (const auto& request : game.http().getRequests()) {
        EXPECT_EQ(request.tag, "POST test1");
        // Adds one for each matching address. The title screen's own hits are in the same list, so
        // its size would not do, and the ampersands on both sides make the whole name match.
        levelHits += request.url.find("&cd=level%20screen&") != std::string::npos;
    }
    EXPECT_EQ(levelHits, 3);
    // These screens are not visited here; their addresses are built directly to check the encoding
    // of the name.
    EXPECT_NE(analyticsHitUrl(analyticsConfig(), 320, 568, "Make up view").find("&cd=Make%20up%20view&"),
              std::string::npos);
    EXPECT_NE(analyticsHitUrl(analyticsConfig(), 320, 568, "PhotoShoot").find("&cd=PhotoShoot&"), std::string::npos);
}

// Ids come from the build or a flag: whatever they hold stays inside their own parameter.
TEST_F(AnalyticsHit, TheIdsAreEncodedSoTheyCannotAddParametersOrBreakTheRequest) {
    // Sent raw, "&" and "=" would start another parameter and the line break would end the request
    // line. They have to arrive as %26, %3D and %0D%0A, within both tid and cid for the tracking
    // id.
    const std::vector<std::string> targets = titleHit("UA-1&cd=x", "org.example glimmer\r\nX-Extra: 1");
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0],
              "/collect?v=1&ul=en-us&t=appview&sr=320x568&an=glimmer%20fete&a=448166238&tid=UA-1%26cd%3Dx"
              "&aid=org.example%20glimmer%0D%0AX-Extra%3A%201&cid=glimmer%20feteUA-1%26cd%3Dx&_u=.sB&av=1.0.3"
              "&_v=ma1b3&cd=Main%20Screen&qt=2500&z=185");
}

TEST_F(AnalyticsHit, AHostThatIsNoHostNameSendsNothing) {
    // A port must be digits and may not be empty: ":8080" passes, while ":http" and a bare ":" do
    // not. A slash, "@", "#", space or line break is refused anywhere in the host.
    const struct {
        const char* host;
        bool accepted;
    } cases[] = {
        {"stats.example.org", true},
        {"127.0.0.1:8080", true},
        {"[::1]:80", true},
        {"stats.example.org/steal?x=", false},
        {"user@stats.example.org", false},
        {"stats.example.org\r\nX-Extra: 1", false},
        {"stats example.org", false},
        {"stats.example.org:http", false},
        {"stats.example.org:", false},
        {"stats.example.org#", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(isAnalyticsHost(c.host), c.accepted);
        // Accepted hosts are checked by the function alone; no game is started with them.
        if (c.accepted) continue;
        analyticsConfig().host = c.host;
        GameHarness game;
        game.launch();
        game.advance(2.05);
        EXPECT_TRUE(game.http().getRequests().empty());
        // The refusal is logged exactly once for the one screen view.
        EXPECT_EQ(countLines(engine::logLines(), "is not a host name, screen view \"Main Screen\" not sent"), 1u);
    }
}
