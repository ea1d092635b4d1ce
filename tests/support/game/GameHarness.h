#pragma once

// Starts the whole game headless for a test and drives it as a child would: touches at
// design points, time passing, the back key. Services are recording ones, so a test can
// read every sound, bridge call and HTTP request the game made.

#include "GameSession.h"
#include "Phases.h"
#include "SceneFactory.h"
#include "ScreenLayer.h"
#include "platform/RecordingBridge.h"
#include "temp_dir.h"

#include <engine/director.h>
#include <engine/log.h>
#include <engine/render_texture.h>
#include <engine/scene.h>
#include <engine/services.h>
#include <engine/sprite.h>
#include <engine/testing/recording_audio.h>
#include <engine/testing/recording_http_client.h>
#include <engine/transition.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PlayTrace;

struct HarnessOptions {
    std::string deviceLanguage = "en";
    /// Empty: a new temporary folder, removed at the end. Given: kept (a later run reuses it).
    std::string writableDir;
    std::uint64_t seed = 0x60d07;
    /// Requests go out through the host's real HTTP client instead of being recorded.
    bool realHttp = false;
};

inline HarnessOptions withLanguage(std::string code) {
    HarnessOptions options;
    options.deviceLanguage = std::move(code);
    return options;
}

inline HarnessOptions inFolder(std::string writableDir) {
    HarnessOptions options;
    options.writableDir = std::move(writableDir);
    return options;
}

/// The picture file a sprite shows, without its folder ("" for a node that is no sprite).
inline std::string pictureOf(const engine::Node* node) {
    auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    return sprite && sprite->getTexture() ? std::filesystem::path(sprite->getTexture()->getName()).filename().string()
                                          : "";
}

class GameHarness {
public:
    static constexpr double kStep = 1.0 / 60.0;

    explicit GameHarness(HarnessOptions options = {});
    ~GameHarness();

    /// The application's launch: from here the splash runs.
    void launch();
    /// Runs frames of 1/60 s for `seconds` (rounded to whole frames).
    void advance(double seconds);
    void frames(int count);

    // Navigation: each step checks that it arrived and records a test failure if not.

    /// Launches and runs until the title screen's touches are on.
    void launchToTitle();
    /// From launch, through the title's play button, to a level screen whose touches are on.
    void toLevelScreen();
    /// From launch, through the title, the level screen and the round fade, into a phase whose
    /// layer answers touches; returns that layer (null, with a failure, when it is not reached).
    ScreenLayer* enterPhase(Phase phase);
    /// The same from a level screen whose touches are on.
    ScreenLayer* enterPhaseFromLevel(Phase phase);
    /// From launch, through the dress-up's done button, into the photo shoot. `beforeBuild` runs
    /// while the wardrobe waits after done, before the photo shoot is built (a test's look).
    ScreenLayer* enterPhotoShoot(const std::function<void()>& beforeBuild = {});

    void touchDown(float designX, float designY);
    void touchMove(float designX, float designY);
    void touchUp(float designX, float designY);
    /// Down, one frame, up, one frame.
    void tap(float designX, float designY);
    /// Taps the centre of a node's bounding box (in its parent's space, which is the screen's).
    void tapNode(const engine::Node& node);
    void back();

    /// Class name of the screen on show ("Main_Screen", a transition's class while one runs).
    std::string screen() const { return runningScreenName(); }
    /// The running screen's layer as T (during a transition: the incoming one), or null.
    template <class T>
    T* layer() const {
        engine::Scene* scene = engine::Director::instance().getRunningScene();
        if (auto* transition = dynamic_cast<engine::TransitionScene*>(scene)) scene = transition->getInScene();
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<T*>(scene->getChildren().front().get());
    }

    engine::RecordingAudio& audio() { return m_audio; }
    RecordingBridge& bridge() { return *m_bridge; }
    engine::RecordingHttpClient& http() { return m_http; }
    GameSession& session() { return *m_session; }
    engine::Image screenshot();
    const std::string& writableDir() const { return m_writableDir; }

    /// Names of the effects played since the last clear.
    std::vector<std::string> effects();
    /// Bridge calls as "method(args)" since the last clear.
    std::vector<std::string> bridgeCalls() const;
    void clearRecords();

    /// From here on, keeps a trace of the play: every sound, bridge call, HTTP request, scene
    /// change and log line, and the touches and back keys, each with its frame number.
    void startTrace();
    /// The trace so far, one event a line ("" when not tracing).
    std::string trace();

private:
    ScreenLayer* arriveIn(const char* screen, bool takesTouches);
    void note(const std::string& input);
    void collectTrace();

    std::optional<TempDir> m_tempDir; // removed after everything that writes into it
    std::string m_writableDir;
    std::unique_ptr<GameSession> m_session;
    RecordingBridge* m_bridge = nullptr;
    std::unique_ptr<JavaBridge> m_previousBridge;
    engine::RecordingAudio m_audio;
    engine::RecordingHttpClient m_http;
    std::optional<engine::ScopedServices> m_services;
    int m_frame = 0;
    std::unique_ptr<PlayTrace> m_trace;
};
