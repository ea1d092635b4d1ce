// The game in a real window on an X server of the test's own, driven through that server as a
// person drives it: the pointer, the keyboard, the window resized, made full screen and closed.

#include "DesktopKeys.h"
#include "GameSession.h"
#include "SceneFactory.h"
#include "ScreenMetrics.h"
#include "ScreenTimings.h"
#include "child_process.h"
#include "counting.h"
#include "files.h"
#include "pin_libraries.h"
#include "temp_dir.h"
#include "x_display.h"

#include <engine/director.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>
#include <vector>

namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;

class WindowPlay : public testing::Test {
protected:
    void SetUp() override {
        m_server.emplace(kScreenWidth, kScreenHeight);
        if (!m_server->ok()) GTEST_SKIP() << "no Xvfb: the window tests need an X server of their own";
    }

    std::optional<PrivateXServer> m_server;
};

// The game in a window of this process, its keys those of the desktop program.
class GameWindow {
public:
    explicit GameWindow(bool fullscreen) {
        engine::Director::instance().reset();
        GameOptions options;
        options.host.pixelWidth = 320;
        options.host.pixelHeight = 568;
        options.host.fullscreen = fullscreen;
        options.host.vsync = false;
        options.host.realAudio = false;
        options.host.writableDir = m_data.path();
        options.deviceLanguage = "en";
        m_session = std::make_unique<GameSession>(options);
        pinLoadedLibraries(); // so the leak checker can name the GL driver's own allocations
        host().setKeyHandler([this](const std::string& key) { handleDesktopKey(host(), key); });
        m_window = m_x.windowOf(::getpid());
    }
    ~GameWindow() {
        engine::Director::instance().reset();
        m_session.reset();
    }
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    bool ok() const { return m_session->isOk() && m_x.ok() && m_window != 0; }
    engine::Host& host() { return m_session->host(); }
    XClient& x() { return m_x; }
    XClient::Window window() const { return m_window; }

    void launchToTitle() {
        m_session->launch();
        advance(kSplashSeconds + kTitleTouchesOnSeconds + kSettleSeconds);
    }
    void advance(double seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i) m_session->frame(1.0 / 60);
    }
    /// Runs frames (of game time and a little wall time, for the X server's answers) until `done`.
    bool until(const std::function<bool()>& done, double seconds = 3.0) {
        for (int i = 0; i < int(seconds * 60) && !done(); ++i) {
            m_session->frame(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    bool outputIs(int width, int height) {
        return until([&] { return host().getPixelWidth() == width && host().getPixelHeight() == height; });
    }

    /// A click with the pointer at a point of the 768 × 1024 design page, wherever the window is
    /// and however large.
    void click(float designX, float designY) {
        const engine::Point at = designPoint(designX, designY);
        const engine::Size points = engine::Director::instance().getWinSize();
        const auto [left, top] = m_x.originOf(m_window);
        m_x.movePointer(left + int(at.x / points.width * float(host().getPixelWidth())),
                        top + int((1.0f - at.y / points.height) * float(host().getPixelHeight())));
        m_x.button(true);
        advance(0.1);
        m_x.button(false);
        advance(0.1);
    }
    void pressKey(XClient::Key key) {
        m_x.key(key, true);
        advance(1.0 / 60);
        m_x.key(key, false);
    }

private:
    TempDir m_data;
    XClient m_x;
    std::unique_ptr<GameSession> m_session;
    XClient::Window m_window = 0;
};

} // namespace

TEST_F(WindowPlay, APlayButtonClickReachesItsButtonInAnyWindowShape) {
    struct Case {
        const char* name;
        int width, height; // 0: full screen
        bool startFullscreen, fKey;
    };
    const Case cases[] = {
        {"resized narrow and tall", 300, 900, false, false},
        {"resized wide and short", 900, 400, false, false},
        {"full screen by the F key", 0, 0, false, true},
        {"started full screen", 0, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameWindow game(c.startFullscreen);
        ASSERT_TRUE(game.ok()) << "no window on " << m_server->display();
        game.launchToTitle();
        ASSERT_EQ(runningScreenName(), "Main_Screen");

        if (c.fKey) {
            game.x().movePointer(10, 10);
            game.pressKey(XClient::Key::F);
        } else if (c.width) {
            game.x().resize(game.window(), c.width, c.height);
        }
        const bool full = c.width == 0;
        if (full) {
            ASSERT_TRUE(game.until([&] { return game.host().isFullscreen(); }));
            // What a window manager does for a window that goes full screen; this server has none.
            game.x().moveResize(game.window(), 0, 0, kScreenWidth, kScreenHeight);
        }
        ASSERT_TRUE(game.outputIs(full ? kScreenWidth : c.width, full ? kScreenHeight : c.height))
            << "the output is " << game.host().getPixelWidth() << " x " << game.host().getPixelHeight();
        EXPECT_EQ(game.host().isFullscreen(), full);
        EXPECT_EQ(engine::Director::instance().getWinSize(), (engine::Size{320, 568}));

        game.click(617, 370); // the title's play button
        EXPECT_TRUE(game.until([] { return runningScreenName() == "Level_Screen"; }, kTitleFadeSeconds + 1.0))
            << "still on " << runningScreenName();

        if (full) {
            // F leaves full screen for the window's size: the one it had, or the one it opened with.
            game.pressKey(XClient::Key::F);
            EXPECT_TRUE(game.until([&] { return !game.host().isFullscreen(); }));
            EXPECT_TRUE(game.outputIs(320, 568))
                << "the output is " << game.host().getPixelWidth() << " x " << game.host().getPixelHeight();
        }
    }
}

// The desktop program in a window: a child picks a language, goes into the make-up table, and the
// window is closed while she plays.
TEST_F(WindowPlay, ClosingTheWindowDuringAPhaseKeepsTheChosenLanguage) {
    enum class Close { WindowButton, QuitSignal };
    struct Case {
        const char* name;
        Close close;
    };
    const Case cases[] = {
        {"the window's close button", Close::WindowButton},
        {"a quit signal, as when the session ends", Close::QuitSignal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir folder;
        // Picking a language builds the title screen again, whose buttons take 3 s to fly in.
        std::ofstream(folder.file("play.txt")) << "5.5 tap 83 735     # the language button\n"
                                                  "6.5 tap 180 319    # the tenth language\n"
                                                  "10 tap 617 370     # play\n"
                                                  "15 tap 530 610     # the make-up table\n"
                                                  "wait 600\n";
        ChildProcess game(
            {{GLIMMER_DESKTOP_PROGRAM, "--size", "320x568", "--data", folder.file("data"), "--script",
              folder.file("play.txt"), "--trace", folder.file("trace.txt"), "--log", folder.file("log.txt")},
             "",
             {"ASAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=dummy"},
             folder.file("output.txt")});
        ASSERT_TRUE(game.started());

        auto inPhase = [&] {
            return readFile(folder.file("trace.txt")).find("scene Phase3_Make_Up") != std::string::npos;
        };
        for (int i = 0; i < 1500 && !inPhase() && !game.waitForExit(std::chrono::milliseconds(0)); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        ASSERT_TRUE(inPhase()) << readFile(folder.file("output.txt")) << readFile(folder.file("trace.txt"));

        XClient x;
        ASSERT_TRUE(x.ok());
        const XClient::Window window = x.windowOf(game.pid());
        ASSERT_NE(window, 0u) << "no window of the game on " << m_server->display();
        if (c.close == Close::WindowButton)
            x.close(window);
        else
            game.signal(SIGTERM);
        ASSERT_TRUE(game.waitForExit(std::chrono::seconds(20))) << "the game did not stop";
        EXPECT_EQ(game.exitCode(), 0) << readFile(folder.file("output.txt"));

        const std::string stored = readFile(folder.file("data/settings.json"));
        const nlohmann::json settings = nlohmann::json::parse(stored, nullptr, false);
        ASSERT_FALSE(settings.is_discarded()) << "settings.json is damaged: " << stored;
        EXPECT_EQ(settings["format"], "glimmer-fete settings");
        EXPECT_EQ(settings["values"]["IsLocalAppLanguage"], true) << stored;
        EXPECT_EQ(settings["values"]["MyMultiLanguageID"], 9) << stored;
        for (const auto& entry : std::filesystem::directory_iterator(folder.file("data")))
            EXPECT_FALSE(entry.path().filename().string().rfind("settings.json", 0) == 0 &&
                         entry.path().filename() != "settings.json")
                << "a half-written settings file was left: " << entry.path();
    }
}

// Another window taking the focus sends a game played by hand to the background, as another app
// coming up does on a phone; a scripted game plays on, since its script says when it is away.
TEST_F(WindowPlay, AnotherWindowTakingTheFocusPausesOnlyAGamePlayedByHand) {
    struct Case {
        const char* name;
        bool scripted;
    };
    const Case cases[] = {{"played by a script", true}, {"played by hand", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir folder;
        // The tap comes late enough for the focus to have moved long before.
        std::ofstream(folder.file("play.txt")) << "30 tap 617 370     # play\n"
                                                  "wait 34\n";
        std::vector<std::string> arguments = {GLIMMER_DESKTOP_PROGRAM, "--size", "320x568", "--data",
                                              folder.file("data"), "--trace", folder.file("trace.txt")};
        if (c.scripted) arguments.insert(arguments.end(), {"--script", folder.file("play.txt")});
        ChildProcess game(
            {arguments, "", {"ASAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=dummy"}, folder.file("output.txt")});
        ASSERT_TRUE(game.started());
        const auto traced = [&](const char* line) {
            return readFile(folder.file("trace.txt")).find(line) != std::string::npos;
        };
        const auto waitFor = [&](const char* line) {
            for (int i = 0; i < 500 && !traced(line) && !game.waitForExit(std::chrono::milliseconds(0)); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(40));
            return traced(line);
        };
        ASSERT_TRUE(waitFor("scene Main_Screen")) << readFile(folder.file("output.txt"));

        XClient x;
        ASSERT_TRUE(x.ok());
        const XClient::Window window = x.windowOf(game.pid());
        ASSERT_NE(window, 0u) << "no window of the game on " << m_server->display();
        x.focus(window);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        x.openFocusedWindow();
        ASSERT_FALSE(traced("scene engine::TransitionFade")) << "the game left the title before the focus moved";

        if (c.scripted) {
            ASSERT_TRUE(game.waitForExit(std::chrono::seconds(120))) << "the script did not end";
            EXPECT_TRUE(traced("scene Level_Screen")) << readFile(folder.file("trace.txt"));
            EXPECT_FALSE(traced("audio pauseBackgroundMusic")) << readFile(folder.file("trace.txt"));
        } else {
            EXPECT_TRUE(waitFor("audio pauseBackgroundMusic")) << readFile(folder.file("trace.txt"));
            x.close(window);
            ASSERT_TRUE(game.waitForExit(std::chrono::seconds(20))) << "the game did not stop";
        }
        EXPECT_EQ(game.exitCode(), 0) << readFile(folder.file("output.txt"));
    }
}

// Started for a window where there is no display (a terminal over ssh, say), the program says so
// and stops, instead of playing on a hidden off-screen target that no one sees.
TEST(NoDisplay, TheProgramSaysSoInsteadOfPlayingUnseen) {
    const TempDir folder;
    std::ofstream(folder.file("play.txt")) << "wait 600\n";
    ChildProcess game(
        {{GLIMMER_DESKTOP_PROGRAM, "--data", folder.file("data"), "--script", folder.file("play.txt")},
         "",
         {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"},
         folder.file("output.txt")});
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitForExit(std::chrono::seconds(20))) << "the game plays on with no window";
    EXPECT_EQ(game.exitCode(), 1);
    const std::string output = readFile(folder.file("output.txt"));
    EXPECT_EQ(countLines(output, "no display to open a window on"), 1u) << output;
    EXPECT_EQ(countLines(output, "--headless needs no display"), 1u) << output;
}
