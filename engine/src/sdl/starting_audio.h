#pragma once

#include "engine/audio.h"

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Audio whose device opens on a worker thread, so that a window shows its first frame without
/// waiting for the sound system. Until it is open the calls are kept (volumes, the music and its
/// state, the effects started) and replayed on it, on the calling thread, at the first call or
/// poll() after it opened; what opening it logged is written then too.
class StartingAudio final : public Audio {
public:
    /// `open` runs on the worker once started and returns the real audio (silent audio when there
    /// is no device).
    explicit StartingAudio(std::function<std::unique_ptr<Audio>()> open);
    ~StartingAudio() override;

    /// Starts the worker (once). The host does it when its first frame is shown: the sound system
    /// loads dozens of libraries, and while it does the loader's lock stalls the main thread's
    /// own thread starts.
    void start();
    /// Takes the opened device into use once the worker is done; the host calls it every frame.
    void poll() { (void)ready(); }
    /// Waits for the worker and replays what was kept (tests, and everything at shut-down).
    Audio& device();

    unsigned playEffect(const std::string& file, bool loop = false) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override;
    void preloadEffect(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop = true) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override;
    bool isBackgroundMusicPlaying() const override;

private:
    struct Effect {
        unsigned id;
        std::string file;
        bool loop;
    };
    /// What the worker hands over: the device and the lines it logged, for this thread to write.
    struct Opened {
        std::unique_ptr<Audio> audio;
        std::vector<std::string> logged;
    };
    /// The real audio once it is open and caught up; null before.
    Audio* ready();
    void takeOver(Opened opened);

    std::function<std::unique_ptr<Audio>()> m_open; // until started
    std::future<Opened> m_opening;
    std::unique_ptr<Audio> m_real;
    SilentAudio m_kept; // the volumes and the music's state until then
    bool m_musicLoops = true;
    std::vector<Effect> m_effects;      // started before the device was open
    std::map<unsigned, unsigned> m_ids; // those effects' ids → the device's ids
    unsigned m_nextId = 0x80000000u;    // apart from the device's own ids, which start at 1
};

} // namespace engine
