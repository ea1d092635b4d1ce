#pragma once

#include "Script.h"
#include "StampedFile.h"

#include <engine/geometry.h>

#include <optional>
#include <vector>

class GameSession;

/// Plays a script's events on the fixed 1/60 s step. The frame at time t runs after the events
/// due at t; the script stops after the frame of its last event or of its 'quit' (and the lift
/// of a tap made in that frame).
class ScriptRunner {
public:
    static constexpr double kFixedStep = 1.0 / 60.0;

    /// `clock` follows the script's time frame by frame.
    ScriptRunner(GameSession& session, std::vector<ScriptEvent> events, LaunchClock& clock);
    /// Runs the whole script; returns the exit status (1 when a screenshot cannot be written).
    int run();

private:
    // Applies one event; false when it failed.
    bool apply(const ScriptEvent& event);

    GameSession& m_session;
    std::vector<ScriptEvent> m_events;
    LaunchClock& m_clock;
    std::optional<engine::Point> m_pendingUp;
};
