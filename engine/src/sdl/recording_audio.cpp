/*
 * Plays nothing: each request is appended to m_calls with the volume in force at that moment, so a
 * caller can look at what was asked for and in which order. Music calls also move a small state
 * between playing, paused and stopped, as a real player would.
 */
#include "engine/audio.h"

#include <algorithm>

namespace engine {

unsigned RecordingAudio::playEffect(const std::string& file, bool loop) {
    unsigned id = m_nextId++;
    // When the counter wraps it skips 0, which the calls that concern no single effect record as
    // their id.
    if (m_nextId == 0) m_nextId = 1;
    m_calls.push_back({Op::PlayEffect, file, id, m_effectsVolume, loop});
    return id;
}

void RecordingAudio::stopEffect(unsigned id) { m_calls.push_back({Op::StopEffect, {}, id, m_effectsVolume}); }
void RecordingAudio::stopAllEffects() { m_calls.push_back({Op::StopAllEffects, {}, 0, m_effectsVolume}); }

void RecordingAudio::setEffectsVolume(float volume) {
    // Clamped before it is recorded, so a request for 1.5 shows up as 1.0.
    m_effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    m_calls.push_back({Op::SetEffectsVolume, {}, 0, m_effectsVolume});
}

void RecordingAudio::preloadEffect(const std::string& file) {
    m_calls.push_back({Op::PreloadEffect, file, 0, m_effectsVolume});
}

void RecordingAudio::playBackgroundMusic(const std::string& file, bool loop) {
    m_musicFile = file;
    m_musicState = MusicState::Playing;
    m_calls.push_back({Op::PlayMusic, file, 0, m_musicVolume, loop});
}

void RecordingAudio::stopBackgroundMusic() {
    // m_musicFile keeps the last name after a stop.
    m_musicState = MusicState::Stopped;
    m_calls.push_back({Op::StopMusic, {}, 0, m_musicVolume});
}

void RecordingAudio::pauseBackgroundMusic() {
    // Pausing stopped music leaves it stopped, so a later resume cannot start it; the call is
    // recorded all the same.
    if (m_musicState == MusicState::Playing) m_musicState = MusicState::Paused;
    m_calls.push_back({Op::PauseMusic, {}, 0, m_musicVolume});
}

void RecordingAudio::resumeBackgroundMusic() {
    if (m_musicState == MusicState::Paused) m_musicState = MusicState::Playing;
    m_calls.push_back({Op::ResumeMusic, {}, 0, m_musicVolume});
}

void RecordingAudio::setBackgroundMusicVolume(float volume) {
    m_musicVolume = std::clamp(volume, 0.0f, 1.0f);
    m_calls.push_back({Op::SetMusicVolume, {}, 0, m_musicVolume});
}

std::vector<std::string> RecordingAudio::playedEffects() const {
    std::vector<std::string> out;
    // In call order, with a file played twice listed twice.
    for (const Call& c : m_calls)
        if (c.op == Op::PlayEffect) out.push_back(c.file);
    return out;
}

} // namespace engine
