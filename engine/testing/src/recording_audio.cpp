/*
 * Records audio calls in order on top of the silent backend, which keeps the volumes and hands out
 * effect ids. Where a call changes the backend's state, the backend goes first and the record is
 * made after it.
 */
#include "engine/testing/recording_audio.h"

namespace engine {

void RecordingAudio::effectCall(Op op, const std::string& file, unsigned id, bool loop) {
    // The volume is read back here rather than passed in, so the record holds what the backend
    // reports after the call.
    m_calls.push_back({op, file, id, getEffectsVolume(), loop});
}

void RecordingAudio::musicCall(Op op, const std::string& file, bool loop) {
    // Music has no ids, so the field stays 0.
    m_calls.push_back({op, file, 0, getBackgroundMusicVolume(), loop});
}

unsigned RecordingAudio::playEffect(const std::string& file, bool loop) {
    const unsigned id = SilentAudio::playEffect(file, loop);
    effectCall(Op::PlayEffect, file, id, loop);
    return id;
}

// Stops are recorded without reaching the base, even for an id that was never played.
void RecordingAudio::stopEffect(unsigned id) { effectCall(Op::StopEffect, {}, id); }
void RecordingAudio::stopAllEffects() { effectCall(Op::StopAllEffects); }

void RecordingAudio::setEffectsVolume(float volume) {
    SilentAudio::setEffectsVolume(volume);
    effectCall(Op::SetEffectsVolume);
}

void RecordingAudio::preloadEffect(const std::string& file) { effectCall(Op::PreloadEffect, file); }

void RecordingAudio::playBackgroundMusic(const std::string& file, bool loop) {
    SilentAudio::playBackgroundMusic(file, loop);
    musicCall(Op::PlayMusic, file, loop);
}

void RecordingAudio::stopBackgroundMusic() {
    SilentAudio::stopBackgroundMusic();
    musicCall(Op::StopMusic);
}

void RecordingAudio::pauseBackgroundMusic() {
    SilentAudio::pauseBackgroundMusic();
    musicCall(Op::PauseMusic);
}

void RecordingAudio::resumeBackgroundMusic() {
    SilentAudio::resumeBackgroundMusic();
    musicCall(Op::ResumeMusic);
}

void RecordingAudio::setBackgroundMusicVolume(float volume) {
    SilentAudio::setBackgroundMusicVolume(volume);
    musicCall(Op::SetMusicVolume);
}

// Repeated plays are listed each time, and stopped effects stay in; clear() starts the list
// afresh.
std::vector<std::string> RecordingAudio::getPlayedEffects() const {
    std::vector<std::string> out;
    for (const Call& c : m_calls)
        if (c.op == Op::PlayEffect) out.push_back(c.file);
    return out;
}

} // namespace engine
