#pragma once

// The trace of a scripted play, and the guard that compares it with a stored hash so that any
// change of what the game does shows.
#include <cstddef>
#include <string>

class GameHarness;

/// What the game did, one line per event stamped with its frame: sounds, bridge calls, HTTP
/// requests, scene changes and log lines, and the player's own touches and back keys. The
/// writable and asset folders read "<data>" and "<assets>", so the text is the same on every
/// machine.
class PlayTrace {
public:
    /// Starts after what the recorders hold already, with the screen on show.
    PlayTrace(GameHarness& game, int frame);
    /// Adds what the recorders hold beyond what was read before, stamped with `frame`, the
    /// number of frames run so far.
    void collect(int frame);
    /// Adds one of the player's inputs.
    void note(int frame, const std::string& input);
    /// The recorders were emptied: read them from their start again.
    void rewind() { m_audio = m_bridge = m_log = 0; }
    const std::string& text() const { return m_text; }

private:
    void add(int frame, const std::string& what);

    GameHarness& m_game;
    std::size_t m_audio = 0, m_bridge = 0, m_http = 0, m_log = 0;
    std::string m_screen;
    std::string m_text;
};

/// FNV-1a (64 bits) of `text`, as 16 hex digits.
std::string traceHash(const std::string& text);

/// Compares the hash of `trace` with the one stored for `name` in `hashFile` (lines "name hash"),
/// failing the test on a difference or a missing entry. The trace is written to
/// `traceDir`/name.txt; the last one that matched stays in name.matched.txt beside it, so the two
/// can be compared. With GLIMMER_UPDATE_TRACES=1 in the environment the hash is stored instead.
void expectTraceUnchanged(const std::string& name, const std::string& trace, const std::string& hashFile,
                          const std::string& traceDir);
