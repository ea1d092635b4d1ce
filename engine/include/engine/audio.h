#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Files;

/// Sound effects and one background music track. File names are taken from the asset folder.
class Audio {
public:
    virtual ~Audio() = default;

    /// Starts an effect and returns its id, never 0; a missing file logs once and still returns an id.
    virtual unsigned playEffect(const std::string& file, bool loop = false) = 0;
    /// Stopping an id that is unknown or already finished is harmless.
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    /// 0 silences effects (play still returns ids), 1 is full volume.
    virtual void setEffectsVolume(float volume) = 0;
    virtual float effectsVolume() const = 0;
    /// Loads an effect ahead of its first play.
    virtual void preloadEffect(const std::string& file) = 0;

    virtual void playBackgroundMusic(const std::string& file, bool loop = true) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    /// Resumes paused music; does nothing when none was started.
    virtual void resumeBackgroundMusic() = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float backgroundMusicVolume() const = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
};

/// Plays nothing and keeps every call, for tests and for machines without sound.
class RecordingAudio : public Audio {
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
    float effectsVolume() const override { return m_effectsVolume; }
    void preloadEffect(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop = true) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    float backgroundMusicVolume() const override { return m_musicVolume; }
    bool isBackgroundMusicPlaying() const override { return m_musicState == MusicState::Playing; }

    const std::vector<Call>& calls() const { return m_calls; }
    void clear() { m_calls.clear(); }
    /// File names of the effects played so far, in order.
    std::vector<std::string> playedEffects() const;
    /// The music file last started ("" when none).
    const std::string& musicFile() const { return m_musicFile; }
    bool isMusicPaused() const { return m_musicState == MusicState::Paused; }

private:
    enum class MusicState { Stopped, Playing, Paused };
    std::vector<Call> m_calls;
    unsigned m_nextId = 1;
    float m_effectsVolume = 1.0f;
    float m_musicVolume = 1.0f;
    std::string m_musicFile;
    MusicState m_musicState = MusicState::Stopped;
};

/// Audio through SDL2_mixer; falls back to a recording backend when no audio device opens.
std::unique_ptr<Audio> createSdlAudio(const Files& files);

} // namespace engine
