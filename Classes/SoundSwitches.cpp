/*
 * Keeps two on/off flags and the engine's volumes in step: pressSwitch flips one flag and sets its
 * volume, while the two bulk functions read both flags and set volumes from them.
 */
#include "SoundSwitches.h"

#include "ButtonEffects.h"
#include "GameState.h"

#include <engine/audio.h>
#include <engine/services.h>

namespace {

constexpr SoundSwitch kSwitches[] = {SoundSwitch::Effects, SoundSwitch::Music};

// Returns a reference, so pressSwitch can assign through it to the global; a flag counts as on
// only at exactly 1.
int& flagOf(SoundSwitch which) { return which == SoundSwitch::Effects ? sound_flag : sound_flag_bg; }

bool isSwitchedOn(SoundSwitch which) { return flagOf(which) == 1; }

void setVolume(SoundSwitch which, float volume) {
    if (which == SoundSwitch::Effects)
        engine::audio().setEffectsVolume(volume);
    else
        engine::audio().setBackgroundMusicVolume(volume); // at 0 the music keeps playing, silently
}

void soundAgain(SoundSwitch which) {
    setVolume(which, 1.0f);
    if (which == SoundSwitch::Music) engine::audio().resumeBackgroundMusic();
}

} // namespace

const char* switchPicture(SoundSwitch which) {
    const bool on = isSwitchedOn(which);
    if (which == SoundSwitch::Effects) return on ? "sound-on.png" : "sound-off.png";
    return on ? "sound-on-bg.png" : "sound-off-bg.png";
}

const char* pressSwitch(SoundSwitch which) {
    // Plays before the flip: switching effects off is still heard, while switching them on clicks
    // at the old volume of 0.
    playEffect("other button.mp3");
    if (isSwitchedOn(which)) {
        flagOf(which) = 0;
        setVolume(which, 0.0f);
    } else {
        flagOf(which) = 1;
        soundAgain(which);
    }
    return switchPicture(which);
}

void applySwitchVolumes() {
    for (SoundSwitch which : kSwitches) setVolume(which, isSwitchedOn(which) ? 1.0f : 0.0f);
}

void restoreSwitchedOnSound() {
    for (SoundSwitch which : kSwitches)
        if (isSwitchedOn(which)) soundAgain(which);
}
