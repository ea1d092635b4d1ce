#pragma once

#include <string>

namespace assetgen::audio {

/// How the synthesiser's pitch model is moved: every log-F0 target is raised by `semitones`
/// and its spread around the voice's typical pitch is widened by `range` (1 keeps it).
struct PitchChange {
    double semitones = 0.0;
    double range = 1.0;
};

/// Returns a copy of an HTS voice file (version 1.0, the format festival's HTS voices ship in)
/// whose log-F0 stream and its global variance are moved by `change`. The spectrum stream, and
/// with it the formants, stays as it is. Throws when the file does not have the layout it names.
std::string changeVoicePitch(const std::string& voice, const PitchChange& change);

} // namespace assetgen::audio
