/*
 * Runs the game headless with recorders in place of its audio, bridge and, unless real HTTP is
 * asked for, HTTP client. Touches and the back key go straight to the director, while time passes
 * only through frames(). A running trace is brought up to date before each input and after each
 * frame, which keeps events in order. Teardown relies on the recorders staying installed until the
 * scenes are gone.
 */
#include "GameHarness.h"

#include "PlayTrace.h"
#include "ScreenMetrics.h"
#include "pin_libraries.h"

#include <cstdio>

GameHarness::GameHarness(HarnessOptions options) {
    if (options.writableDir.empty()) m_tempDir.emplace();
    m_writableDir = m_tempDir ? m_tempDir->path() : options.writableDir;

    GameOptions game;
    game.host.headless = true;
    game.host.realAudio = false;
    game.host.drawFrames = false; // tests read state; screenshots still draw
    game.host.writableDir = m_writableDir;
    game.deviceLanguage = options.deviceLanguage;
    game.seed = options.seed;
    m_session = std::make_unique<GameSession>(game);
    pinLoadedLibraries(); // so the leak checker can name the GL driver's own allocations

    auto bridge = std::make_unique<RecordingBridge>();
    // The bridge's ownership moves away on the next line, so this plain pointer is valid only
    // until the destructor puts the previous bridge back.
    m_bridge = bridge.get();
    m_previousBridge = setJavaBridge(std::move(bridge));

    engine::Services recording;
    recording.audio = &m_audio;
    // Left unset, this field keeps the host's own client in use.
    if (!options.realHttp) recording.http = &m_http;
    m_services.emplace(recording);
    engine::clearLog();
}

GameHarness::~GameHarness() {
    // Scenes go first, while the recorders they may still call are in place. The session goes
    // last.
    engine::Director::instance().reset();
    m_services.reset();
    setJavaBridge(std::move(m_previousBridge));
    m_session.reset();
}

void GameHarness::launch() {
    note("launch");
    m_session->launch();
    collectTrace();
}

void GameHarness::frames(int count) {
    for (int i = 0; i < count; ++i) {
        m_session->frame(kStep); // the host also delivers HTTP answers
        // Counted before collecting, so what the first frame causes is filed under frame 1.
        ++m_frame;
        collectTrace();
    }
}

// Rounds to the nearest frame: 0.51 s is 30.6 frames and runs 31.
void GameHarness::advance(double seconds) { frames(static_cast<int>(seconds / kStep + 0.5)); }

namespace {

std::string touchText(const char* phase, float x, float y) {
    char text[64];
    std::snprintf(text, sizeof text, "touch %s %.1f %.1f", phase, x, y);
    return text;
}

} // namespace

void GameHarness::touchDown(float x, float y) {
    note(touchText("down", x, y));
    engine::Director::instance().touchesBegan({0}, {designToViewPoint(x, y)});
}

void GameHarness::touchMove(float x, float y) {
    note(touchText("move", x, y));
    engine::Director::instance().touchesMoved({0}, {designToViewPoint(x, y)});
}

void GameHarness::touchUp(float x, float y) {
    note(touchText("up", x, y));
    engine::Director::instance().touchesEnded({0}, {designToViewPoint(x, y)});
}

void GameHarness::tap(float x, float y) {
    touchDown(x, y);
    // The game gets one frame with the finger down before the release, so a tap takes two frames
    // in all.
    frames(1);
    touchUp(x, y);
    frames(1);
}

void GameHarness::tapNode(const engine::Node& node) {
    const engine::Rect box = node.boundingBox();
    // The box is in the parent's space, so the node must have a parent.
    const engine::Point world = node.getParent()->convertToWorldSpace({box.midX(), box.midY()});
    const engine::Size win = engine::Director::instance().getWinSize();
    // Scales window points to the design points tap() expects: in a 320 × 568 window, (160, 284)
    // becomes (384, 512).
    tap(world.x * 768.0f / win.width, world.y * 1024.0f / win.height);
}

void GameHarness::back() {
    note("back key");
    engine::Director::instance().backKey();
    frames(1);
}

engine::Image GameHarness::screenshot() { return m_session->host().screenshot(); }

std::vector<std::string> GameHarness::effects() { return audio().getPlayedEffects(); }

std::vector<std::string> GameHarness::bridgeCalls() const {
    std::vector<std::string> calls;
    for (const JavaCall& call : m_bridge->calls) {
        std::string text = call.method + "(";
        for (size_t i = 0; i < call.stringArgs.size(); ++i) text += (i ? ", " : "") + call.stringArgs[i];
        calls.push_back(text + ")");
    }
    return calls;
}

void GameHarness::clearRecords() {
    // The trace must read the records before they are emptied, or events since the last frame
    // would be lost.
    collectTrace();
    audio().clear();
    m_bridge->calls.clear();
    engine::clearLog();
    if (m_trace) m_trace->rewind();
}

void GameHarness::startTrace() { m_trace = std::make_unique<PlayTrace>(*this, m_frame); }

std::string GameHarness::trace() {
    collectTrace();
    return m_trace ? m_trace->text() : std::string();
}

void GameHarness::note(const std::string& input) {
    collectTrace(); // what happened before the input comes first
    if (m_trace) m_trace->note(m_frame, input);
}

void GameHarness::collectTrace() {
    if (m_trace) m_trace->collect(m_frame);
}
