#pragma once

#include "engine/audio.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Files;
}

namespace engine::web {

/// Audio through another backend, for sounds whose package has not arrived yet. An effect asked
/// for then plays when its package arrives (the game waits for it, as for a picture), unless it is
/// stopped first; a preload happens then. Music counts as playing (or paused) as asked and starts
/// when it arrives, unless it was stopped or replaced meanwhile; the game does not wait for it.
class PackageAudio final : public Audio {
public:
    PackageAudio(Audio& inner, const Files& files) : m_inner(inner), m_files(files) {}

    unsigned playEffect(const std::string& file, bool loop) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override { m_inner.setEffectsVolume(volume); }
    float getEffectsVolume() const override { return m_inner.getEffectsVolume(); }
    void preloadEffect(const std::string& file) override;

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override { m_inner.setBackgroundMusicVolume(volume); }
    float getBackgroundMusicVolume() const override { return m_inner.getBackgroundMusicVolume(); }
    bool isBackgroundMusicPlaying() const override;

    /// `package` has arrived: what waits for it plays (or is preloaded) now.
    void arrived(const std::string& package);
    /// True while an effect waits for its package.
    bool isWaiting() const { return !m_waitingEffects.empty(); }

private:
    struct WaitingEffect {
        unsigned id;
        std::string file;
        bool loop;
        std::string package;
    };
    struct WaitingMusic {
        std::string file;
        bool loop = true;
        bool paused = false;
        std::string package;
    };
    // Ids of effects that waited count down from the top, the backend's count up from 1: they
    // could only meet after some four billion effects.
    unsigned m_nextWaitingId = ~0u;
    Audio& m_inner;
    const Files& m_files;
    std::vector<WaitingEffect> m_waitingEffects;
    std::unordered_map<unsigned, unsigned> m_startedLate;               // a waiting effect's id → the backend's
    std::vector<std::pair<std::string, std::string>> m_waitingPreloads; // file, package
    std::optional<WaitingMusic> m_waitingMusic;
};

} // namespace engine::web
