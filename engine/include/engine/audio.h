#pragma once

#include <string>

namespace engine {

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
    virtual float getEffectsVolume() const = 0;
    /// Loads an effect ahead of its first play.
    virtual void preloadEffect(const std::string& file) = 0;

    virtual void playBackgroundMusic(const std::string& file, bool loop = true) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    /// Resumes paused music; does nothing when none was started.
    virtual void resumeBackgroundMusic() = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float getBackgroundMusicVolume() const = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
};

/// Plays nothing, but keeps the volumes and the music's state as real audio would: for headless
/// runs and machines without sound.
class SilentAudio : public Audio {
public:
    unsigned playEffect(const std::string& file, bool loop = false) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return m_effectsVolume; }
    void preloadEffect(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop = true) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return m_musicVolume; }
    bool isBackgroundMusicPlaying() const override { return m_musicState == MusicState::Playing; }

    /// The music file last started ("" when none).
    const std::string& getMusicFile() const { return m_musicFile; }
    bool isMusicPaused() const { return m_musicState == MusicState::Paused; }

private:
    enum class MusicState { Stopped, Playing, Paused };
    unsigned m_nextId = 1;
    float m_effectsVolume = 1.0f;
    float m_musicVolume = 1.0f;
    std::string m_musicFile;
    MusicState m_musicState = MusicState::Stopped;
};

} // namespace engine
