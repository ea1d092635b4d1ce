/*
 * An audio backend that plays nothing and just keeps the ids, volumes, music file and music state.
 */
#include "engine/audio.h"

#include <algorithm>

namespace engine {

unsigned SilentAudio::playEffect(const std::string&, bool) {
    const unsigned id = m_nextId++;
    // The unsigned counter wraps to 0 after its largest value, and this restarts it at 1.
    if (m_nextId == 0) m_nextId = 1;
    return id;
}

void SilentAudio::stopEffect(unsigned) {}
void SilentAudio::stopAllEffects() {}
void SilentAudio::setEffectsVolume(float volume) { m_effectsVolume = std::clamp(volume, 0.0f, 1.0f); }
void SilentAudio::preloadEffect(const std::string&) {}

void SilentAudio::playBackgroundMusic(const std::string& file, bool) {
    m_musicFile = file;
    m_musicState = MusicState::Playing;
}

void SilentAudio::stopBackgroundMusic() { m_musicState = MusicState::Stopped; }

void SilentAudio::pauseBackgroundMusic() {
    // Pausing stopped music must change nothing, or a later resume would turn it to Playing.
    if (m_musicState == MusicState::Playing) m_musicState = MusicState::Paused;
}

void SilentAudio::resumeBackgroundMusic() {
    if (m_musicState == MusicState::Paused) m_musicState = MusicState::Playing;
}

void SilentAudio::setBackgroundMusicVolume(float volume) { m_musicVolume = std::clamp(volume, 0.0f, 1.0f); }

} // namespace engine
