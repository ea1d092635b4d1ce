#pragma once

#include "engine/audio.h"

#include <optional>
#include <string>

namespace engine {
class Files;
}

namespace engine::web {

/// Audio through another backend, with music whose package has not arrived yet: it counts as
/// playing (or paused) as asked, and starts when its package is there unless it was stopped or
/// replaced meanwhile. Effects come with the first package and go straight through.
class PackageAudio final : public Audio {
public:
    PackageAudio(Audio& inner, const Files& files) : m_inner(inner), m_files(files) {}

    unsigned playEffect(const std::string& file, bool loop) override { return m_inner.playEffect(file, loop); }
    void stopEffect(unsigned id) override { m_inner.stopEffect(id); }
    void stopAllEffects() override { m_inner.stopAllEffects(); }
    void setEffectsVolume(float volume) override { m_inner.setEffectsVolume(volume); }
    float getEffectsVolume() const override { return m_inner.getEffectsVolume(); }
    void preloadEffect(const std::string& file) override { m_inner.preloadEffect(file); }

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override { m_inner.setBackgroundMusicVolume(volume); }
    float getBackgroundMusicVolume() const override { return m_inner.getBackgroundMusicVolume(); }
    bool isBackgroundMusicPlaying() const override;

    /// `package` has arrived: music that waits for it starts.
    void arrived(const std::string& package);

private:
    struct WaitingMusic {
        std::string file;
        bool loop = true;
        bool paused = false;
        std::string package;
    };
    Audio& m_inner;
    const Files& m_files;
    std::optional<WaitingMusic> m_waiting;
};

} // namespace engine::web
