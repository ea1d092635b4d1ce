#include "engine/application.h"
#include "engine/audio.h"
#include "engine/files.h"
#include "engine/http.h"
#include "engine/log.h"
#include "engine/message_box.h"
#include "engine/render_texture.h"
#include "engine/services.h"
#include "engine/settings.h"
#include "engine/testing/recording_audio.h"
#include "engine/testing/recording_http_client.h"
#include "engine/testing/recording_message_box.h"
#include "env_guard.h"
#include "platform/platform_backends.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

TEST(Files, WritableFolderFollowsXdgThenHome) {
    EnvGuard env;
    env.set("XDG_DATA_HOME", "/data/x");
    env.set("HOME", "/home/kid");
    EXPECT_EQ(engine::Files::defaultWritableDir("kite-race"), "/data/x/kite-race/");
    env.set("XDG_DATA_HOME", "relative/ignored"); // the XDG rules say relative paths are invalid
    EXPECT_EQ(engine::Files::defaultWritableDir("kite-race"), "/home/kid/.local/share/kite-race/");
    env.set("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(engine::Files::defaultWritableDir("kite-race"), "/home/kid/.local/share/kite-race/");
}

TEST(Files, AssetNamesResolveInTheAssetFolderAndWritableFolderIsMadeOnDemand) {
    TempDir dir;
    engine::Files files("kite-race");
    files.setAssetDir("/opt/assets");
    EXPECT_EQ(files.assetPath("Tap button.mp3"), "/opt/assets/Tap button.mp3");
    // A path that is already absolute is kept, so callers may pass a full path where an asset name
    // is expected.
    EXPECT_EQ(files.assetPath("/abs/pic.png"), "/abs/pic.png");
    files.setWritableDir(dir.file("deep/er"));
    EXPECT_EQ(files.writablePath("Image_Save.png"), dir.file("deep/er/Image_Save.png"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("deep/er")));
}

TEST(Application, LanguageCodeComesFromTheLocaleVariables) {
    // LANGUAGE wins and its first entry counts, de from de:en; next come LC_ALL and LANG. C and
    // POSIX name no language, with or without an encoding, so LC_ALL=C with LANG=pt_BR.UTF-8 gives
    // pt. When nothing is left the answer is en, and JA_JP shows that the code comes out in lower
    // case.
    const struct {
        const char *language, *lcAll, *lang, *expected;
    } cases[] = {
        {nullptr, nullptr, "fr_FR.UTF-8", "fr"}, {"de:en", nullptr, "fr_FR.UTF-8", "de"},
        {nullptr, "es_ES", "fr_FR", "es"},       {nullptr, "C", "pt_BR.UTF-8", "pt"},
        {nullptr, "C.UTF-8", nullptr, "en"},     {nullptr, "POSIX", nullptr, "en"},
        {nullptr, nullptr, nullptr, "en"},       {"", nullptr, "JA_JP", "ja"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "LANGUAGE " << (c.language ? c.language : "-") << ", LC_ALL "
                                        << (c.lcAll ? c.lcAll : "-") << ", LANG " << (c.lang ? c.lang : "-"));
        EnvGuard env;
        env.set("LANGUAGE", c.language);
        env.set("LC_ALL", c.lcAll);
        // LC_MESSAGES ranks between LC_ALL and LANG in POSIX, so a value from the machine running
        // the test could change the result.
        env.set("LC_MESSAGES", nullptr);
        env.set("LANG", c.lang);
        EXPECT_EQ(engine::Application::systemLanguageCode(), c.expected);
    }
}

TEST(Services, StandInsWorkBeforeAnyHostAndScopesPutThingsBack) {
    // The game may touch any service before a host exists: nothing crashes, nothing leaves the machine.
    EXPECT_NE(engine::audio().playEffect("Tap button.mp3"), 0u);
    engine::settings().setInt("k", 2);
    EXPECT_EQ(engine::settings().getInt("k"), 2);
    EXPECT_TRUE(engine::settings().flush());
    engine::http().send(engine::HttpRequest{});
    engine::http().dispatch();
    auto rt = engine::RenderTexture::create(320, 568);
    ASSERT_TRUE(rt);
    rt->begin();
    rt->end();
    EXPECT_EQ(rt->newImage().width, 320);

    engine::Audio* before = &engine::audio();
    {
        engine::RecordingAudio mine;
        // Only audio is named here. mine is declared before scope and so outlives it: the old
        // service is back in place before the recorder is destroyed.
        engine::ScopedServices scope({.audio = &mine});
        EXPECT_EQ(&engine::audio(), &mine);
        EXPECT_EQ(&engine::audio() == before, false);
        engine::audio().playEffect("GREAT CLICK.mp3");
        EXPECT_EQ(mine.getPlayedEffects(), std::vector<std::string>{"GREAT CLICK.mp3"});
    }
    EXPECT_EQ(&engine::audio(), before);
}

TEST(RecordingHttpClient, AnswersByHandOnDispatchAndThenLetsTheTargetGo) {
    struct Target : engine::Ref {
        explicit Target(bool& g) : gone(g) {}
        ~Target() override { gone = true; }
        bool& gone;
    };
    bool gone = false;
    engine::RecordingHttpClient http;
    std::vector<std::string> seen;
    engine::HttpRequest r;
    r.url = "http://example.invalid/collect?v=1";
    r.tag = "POST test1";
    // The test keeps no reference of its own, so gone turning true shows that the client let the
    // target go once it had answered.
    r.target = new Target(gone);
    r.callback = [&](const engine::HttpRequest& req, const engine::HttpResponse& res) {
        seen.push_back(req.tag + " " + std::to_string(res.status));
    };
    http.send(std::move(r));
    ASSERT_EQ(http.getRequests().size(), 1u);
    EXPECT_EQ(http.getRequests()[0].url, "http://example.invalid/collect?v=1");
    EXPECT_EQ(http.getPendingCount(), 1u);
    http.dispatch();
    EXPECT_TRUE(seen.empty()) << "no answer yet";
    http.respond(0, engine::HttpResponse{true, 200, {}, {}});
    EXPECT_TRUE(seen.empty()) << "answers arrive on dispatch, not on respond";
    http.dispatch();
    EXPECT_EQ(seen, std::vector<std::string>{"POST test1 200"});
    EXPECT_TRUE(gone);
    // Index 0 still means the first request sent, although it has been answered; this second
    // response must be ignored.
    http.respond(0, engine::HttpResponse{});
    http.dispatch();
    EXPECT_EQ(seen.size(), 1u) << "a request is answered once";
    EXPECT_EQ(http.getPendingCount(), 0u);
}

TEST(RecordingHttpClient, ACallbackMaySendTheNextRequest) {
    engine::RecordingHttpClient http;
    std::vector<std::string> seen;
    engine::HttpRequest first;
    first.tag = "first";
    first.callback = [&](const engine::HttpRequest& req, const engine::HttpResponse&) {
        // The new requests may move the stored ones in memory, so dispatch has to hand over a req
        // that stays valid until the tag is read below.
        for (int i = 0; i < 64; ++i) http.send(engine::HttpRequest{}); // grows the store under the caller
        seen.push_back(req.tag);
    };
    http.send(std::move(first));
    http.respond(0, engine::HttpResponse{true, 200, {}, {}});
    http.dispatch();
    EXPECT_EQ(seen, std::vector<std::string>{"first"});
    // The answered request has left the count; the 64 sent from the callback still wait.
    EXPECT_EQ(http.getPendingCount(), 64u);
}

TEST(MessageBox, ShowReturnsAtOnceAndIsLogged) {
    engine::clearLog();
    engine::RecordingMessageBox box;
    box.show("Thanks for watching", "Reward");
    ASSERT_EQ(box.getShown().size(), 1u);
    EXPECT_EQ(box.getShown()[0].title, "Reward");
    EXPECT_TRUE(engine::logContains("Thanks for watching"));

    // The desktop dialog lives on its own thread: neither show() nor closing waits for a click.
    auto start = std::chrono::steady_clock::now();
    {
        // Two boxes are asked for in a row and their owner is destroyed at the end of this block,
        // so the two-second limit covers both show calls and the shutdown, with no one there to
        // click.
        auto desktop = engine::createWindowMessageBox();
        desktop->show("one", "t");
        desktop->show("two", "t");
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}
