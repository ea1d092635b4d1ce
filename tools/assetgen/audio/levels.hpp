#pragma once

namespace assetgen::audio {

// Loudness targets in LUFS as measured by integratedLoudness (a mono file reads as one
// channel). The voice must stand clear of everything else the game plays under it.
constexpr double kVoiceLoudness = -19.0;
constexpr double kEffectLoudness = -26.0; // default of an effect's "level"
constexpr double kMusicLoudness = -28.0;

// Peak ceilings in dBFS, under the report's -1 dBFS with room for the encoder's overshoot.
constexpr double kVoicePeak = -1.5;
constexpr double kEffectPeak = -3.0;
constexpr double kMusicPeak = -1.5;

// What the report holds the files to.
constexpr double kMaxPeak = -1.0;
constexpr double kVoiceMinSeconds = 0.4;
constexpr double kVoiceMaxSeconds = 6.0;
constexpr double kMusicMinSeconds = 60.0;
constexpr double kMaxDcOffset = 0.001;
constexpr double kMusicUnderVoices = 8.0;   // LU under the quietest voice line
constexpr double kEffectsUnderVoices = 4.0; // LU under the quietest voice line
constexpr double kMaxMeanWordErrors = 0.35;
constexpr double kMaxLineWordErrors = 1.0;
constexpr double kMaxLeadingSilence = 0.005; // seconds before the decoded music sounds

} // namespace assetgen::audio
