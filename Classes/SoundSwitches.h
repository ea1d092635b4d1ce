#pragma once

/// The two audio switches the title screen and the settings panel offer. Each is a flag of the
/// game state, 1 on and 0 off, and the engine's volume follows it.
enum class SoundSwitch { Effects, Music };

/// The button picture for the switch's state.
[[nodiscard]] const char* switchPicture(SoundSwitch which);
/// A tap on the switch's button: the click plays at the volume still in force, the flag flips
/// between 1 and 0 and the volume follows; music switched back on resumes where it was paused.
/// Returns the picture for the new state.
[[nodiscard]] const char* pressSwitch(SoundSwitch which);
/// Sets both volumes from the switches: full when on, silent when off.
void applySwitchVolumes();
/// Back in the foreground: what is switched on plays again at full volume; what is off stays silent.
void restoreSwitchedOnSound();
