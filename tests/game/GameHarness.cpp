/*
 * Runs the whole game without a window and lets a test play it. The constructor builds a session
 * and puts recorders in place of the Java bridge, the audio and, unless real HTTP is wanted, the
 * network. A test then launches, sends touches or keys, lets frames pass and reads what was
 * recorded.
 */
#include "GameHarness.h"

#include "ScreenMetrics.h"
#include "pin_libraries.h"

GameHarness::GameHarness(HarnessOptions options) {
    // A temporary directory is made only when the test names none; the harness then owns it.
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
    // Kept before ownership moves away on the next line; valid only while this bridge is
    // installed.
    m_bridge = bridge.get();
    m_previousBridge = setJavaBridge(std::move(bridge));

    engine::Services recording;
    recording.audio = &m_audio;
    if (!options.realHttp) recording.http = &m_http;
    m_services.emplace(recording);
    // Drops the lines logged during start-up, so tests see only their own.
    engine::clearLog();
}

// Undoes the constructor in reverse. The director is reset first, while the services and the
// bridge its scenes may call are still in place.
GameHarness::~GameHarness() {
    engine::Director::instance().reset();
    m_services.reset();
    setJavaBridge(std::move(m_previousBridge));
    m_session.reset();
}

void GameHarness::launch() { m_session->launch(); }

void GameHarness::launchToTitle() {
    launch();
    advance(2.0 + 3.1); // the splash, then the title screen's 3.0 s of entrance
}

void GameHarness::frames(int count) {
    for (int i = 0; i < count; ++i) m_session->frame(kStep); // the host also delivers HTTP answers
}

// Adding 0.5 rounds to the nearest frame; a quotient of 59.9999 would otherwise be cut to 59.
void GameHarness::advance(double seconds) { frames(static_cast<int>(seconds / kStep + 0.5)); }

void GameHarness::touchDown(float x, float y) {
    engine::Director::instance().touchesBegan({0}, {designToViewPoint(x, y)});
}

void GameHarness::touchMove(float x, float y) {
    engine::Director::instance().touchesMoved({0}, {designToViewPoint(x, y)});
}

void GameHarness::touchUp(float x, float y) {
    engine::Director::instance().touchesEnded({0}, {designToViewPoint(x, y)});
}

// The first frame lets the game see the finger down, the second lets it react to the lift before
// the call returns.
void GameHarness::tap(float x, float y) {
    touchDown(x, y);
    frames(1);
    touchUp(x, y);
    frames(1);
}

// The box is in the parent's space, so the parent converts its centre; the node must have one. The
// result is then scaled to 768 × 1024 design units: in a window 320 wide, x 160 becomes 384.
void GameHarness::tapNode(const engine::Node& node) {
    const engine::Rect box = node.boundingBox();
    const engine::Point world = node.getParent()->convertToWorldSpace({box.midX(), box.midY()});
    const engine::Size win = engine::Director::instance().getWinSize();
    tap(world.x * 768.0f / win.width, world.y * 1024.0f / win.height);
}

void GameHarness::back() {
    engine::Director::instance().backKey();
    frames(1);
}

engine::Image GameHarness::screenshot() { return m_session->host().screenshot(); }

std::vector<std::string> GameHarness::effects() { return audio().getPlayedEffects(); }

// Gives each call as text, such as "name(a, b)". Only string arguments appear.
std::vector<std::string> GameHarness::bridgeCalls() const {
    std::vector<std::string> calls;
    for (const JavaCall& call : m_bridge->calls) {
        std::string text = call.method + "(";
        for (size_t i = 0; i < call.stringArgs.size(); ++i) text += (i ? ", " : "") + call.stringArgs[i];
        calls.push_back(text + ")");
    }
    return calls;
}

// Forgets sounds, bridge calls and log lines; recorded HTTP requests stay.
void GameHarness::clearRecords() {
    audio().clear();
    m_bridge->calls.clear();
    engine::clearLog();
}
