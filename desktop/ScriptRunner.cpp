/*
 * Plays the sorted events against a game session in a loop of fixed frames. Each round sets the
 * clock, applies the events now due, runs one session frame and then lifts a finger left down by a
 * tap. apply sends each event to the director, the session or the platform functions, and
 * m_pendingUp carries a tap's point from there back to the loop.
 */
#include "ScriptRunner.h"

#include "GameSession.h"
#include "ScreenMetrics.h"
#include "platform/VideoAd.h"
#include "platform/ViewFit.h"

#include <engine/director.h>

#include <cstdint>
#include <cstdio>

namespace {
// Shared by all scripted touches, so a move or lift refers to the same finger as the press before
// it.
constexpr int kTouchId = 0;
} // namespace

ScriptRunner::ScriptRunner(GameSession& session, std::vector<ScriptEvent> events, LaunchClock& clock)
    : m_session(session), m_events(std::move(events)), m_clock(clock) {}

int ScriptRunner::run() {
    std::size_t next = 0;
    bool stopping = false;
    for (std::uint64_t frame = 0;; ++frame) {
        // Counted in frames, so that the time of frame n never drifts from n / 60.
        const double now = double(frame) * kFixedStep;
        m_clock.setScriptTime(now);
        // The small margin absorbs rounding, so an event meant for a frame's exact time is not put
        // off to the next. An event at 0.02 s falls between frames and runs with frame 2, at about
        // 0.033 s.
        while (!stopping && next < m_events.size() && m_events[next].time <= now + 1e-9) {
            const ScriptEvent& event = m_events[next++];
            if (event.kind == ScriptEvent::Kind::Quit)
                stopping = true;
            else if (!apply(event))
                return 1;
        }
        // An empty script also stops here, after a single frame.
        stopping = stopping || next == m_events.size();
        // Read before the frame because the lift below clears m_pendingUp. With a tap in the last
        // frame this is true and the loop goes round once more; there it is false and the run
        // ends.
        const bool tapLanded = m_pendingUp.has_value();
        // A session that ends by itself counts as success, even with events left.
        if (!m_session.frame(kFixedStep)) return 0;
        // A tap lifts the finger one frame after it landed.
        if (m_pendingUp) {
            engine::Director::instance().touchesEnded({kTouchId}, {*m_pendingUp});
            m_pendingUp.reset();
        }
        if (stopping && !tapLanded) return 0; // a tap of the last frame lifts in one more
    }
}

bool ScriptRunner::apply(const ScriptEvent& e) {
    auto& director = engine::Director::instance();
    const engine::Point p = designToViewPoint(e.x, e.y);
    using K = ScriptEvent::Kind;
    switch (e.kind) {
    case K::Down: director.touchesBegan({kTouchId}, {p}); break;
    case K::Move: director.touchesMoved({kTouchId}, {p}); break;
    case K::Up: director.touchesEnded({kTouchId}, {p}); break;
    case K::Tap:
        m_pendingUp = p;
        director.touchesBegan({kTouchId}, {p});
        break;
    case K::Back: director.backKey(); break;
    case K::Background: m_session.enterBackground(); break;
    case K::Foreground: m_session.enterForeground(); break;
    case K::ViewFit: requestViewScale(e.text); break;
    // Taken before this step's session frame, so the game has not yet advanced to the event's
    // time. A failed write ends the run with status 1.
    case K::Screenshot:
        if (!m_session.host().screenshot().saveToFile(e.text, false)) {
            std::fprintf(stderr, "glimmer-fete: cannot write %s\n", e.text.c_str());
            return false;
        }
        break;
    case K::ContextLost: m_session.restoreContext(); break;
    case K::AdAvailable: reportVideoAdAvailable(); break;
    case K::AdShown: reportVideoAdShown(); break;
    // Nothing to do: a wait only holds its place in the list, and run() handles quit before
    // calling here.
    case K::Wait:
    case K::Quit: break;
    }
    return true;
}
