#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace assetgen::audio {

/// One instrument of a score, as General MIDI program and mixer settings (0..127).
struct ScoreTrack {
    std::string name;
    int channel = 0;
    int program = 0;
    int volume = 100;
    int pan = 64;
    int reverb = 40;
    int chorus = 0;
    double gate = 0.9; // fraction of its written length a note sounds
};

/// A note in beats (quarter notes) from the start of the piece.
struct ScoreNote {
    int track = 0;
    double beat = 0.0;
    double length = 0.0;
    int pitch = 60; // MIDI note number, c4 = 60
    int velocity = 80;
};

struct Score {
    double tempo = 96.0;    // quarter notes per minute
    int meter = 4;          // beats per bar
    double tailBeats = 8;   // silence rendered after the end so releases can ring out
    double lengthBeats = 0; // the whole form, always whole bars
    std::vector<ScoreTrack> tracks;
    std::vector<ScoreNote> notes;
    std::vector<std::string> post; // sox effects run on the whole render (linear ones keep the loop)

    double secondsPerBeat() const { return 60.0 / tempo; }
};

/// Parse the text score format described in docs/audio.md. Throws with "<source>:<line>: ..."
/// on any mistake, including bars that do not add up.
Score parseScore(std::string_view text, const std::string& source);

/// The score as a standard MIDI file (format 1, 480 ticks per beat), ending after the tail.
std::string toMidi(const Score& score);

} // namespace assetgen::audio
