#pragma once

#include "engine/audio.h"

#include <string>
#include <vector>

namespace engine {

/// Silent audio that keeps every call, so a test can read the sounds the game made.
class RecordingAudio : public SilentAudio {
public:
    enum class Op {
        PlayEffect,
        StopEffect,
        StopAllEffects,
        SetEffectsVolume,
        PreloadEffect,
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        SetMusicVolume
    };
    struct Call {
        Op op;
        std::string file; ///< for plays and preloads
        unsigned id = 0;  ///< the returned or stopped effect id
        float volume = 0; ///< the volume in force after the call (effects or music, by op)
        bool loop = false;
    };

    unsigned playEffect(const std::string& file, bool loop = false) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    void preloadEffect(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop = true) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;

    const std::vector<Call>& getCalls() const { return m_calls; }
    void clear() { m_calls.clear(); }
    /// File names of the effects played so far, in order.
    std::vector<std::string> getPlayedEffects() const;

private:
    void effectCall(Op op, const std::string& file = {}, unsigned id = 0, bool loop = false);
    void musicCall(Op op, const std::string& file = {}, bool loop = false);

    std::vector<Call> m_calls;
};

} // namespace engine
