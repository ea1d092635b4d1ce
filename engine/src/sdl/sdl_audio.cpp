/*
 * Plays effects and music through the SDL2_mixer table. Effects are decoded once into m_chunks and
 * played on a fixed set of channels, with m_channelIds noting which play each channel was last
 * given; music is a single stream fed from m_musicBytes. createSdlAudio opens the device before
 * building the object, and the object's destructor closes it. If the library, SDL's audio or the
 * mixer cannot be opened, the caller gets a SilentAudio instead.
 */
#include "sdl_audio.h"

#include "engine/asset_reader.h"
#include "engine/file_fault.h"
#include "engine/files.h"
#include "engine/log.h"
#include "mixer_library.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

class SdlAudio final : public Audio {
public:
    SdlAudio(const Files& files, const Mixer& mix) : m_mix(mix), m_files(files) {
        m_mix.Mix_AllocateChannels(kChannels);
        m_channelIds.assign(kChannels, 0);
    }

    ~SdlAudio() override {
        // Playback stops before chunks and music are freed, and these are freed before the mixer
        // closes. m_musicBytes, as a member, outlives this body and so the music that reads it.
        m_mix.Mix_HaltChannel(-1);
        m_mix.Mix_HaltMusic();
        if (m_music) m_mix.Mix_FreeMusic(m_music);
        for (auto& [name, chunk] : m_chunks)
            if (chunk) m_mix.Mix_FreeChunk(chunk);
        m_mix.Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    unsigned playEffect(const std::string& file, bool loop) override {
        // The id is taken before loading, so even a sound that cannot play returns a fresh
        // non-zero id, and stopEffect() on it finds no channel.
        unsigned id = nextId();
        Mix_Chunk* chunk = load(file);
        if (!chunk) return id; // logged once by load(); the game goes on without the sound
        // Channel -1 asks for the first free one. The loop count is the number of repeats, so 0
        // plays once and -1 repeats without end.
        int channel = m_mix.Mix_PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
        if (channel < 0) {
            // Every channel busy: take over the oldest one rather than drop the newest sound.
            channel = oldestChannel();
            m_mix.Mix_HaltChannel(channel);
            channel = m_mix.Mix_PlayChannelTimed(channel, chunk, loop ? -1 : 0, -1);
        }
        if (channel >= 0) {
            // The channel is known only once playing has begun, and it may still carry another
            // volume, so the volume is set on each play.
            m_mix.Mix_Volume(channel, toMixer(m_effectsVolume));
            m_channelIds[static_cast<size_t>(channel)] = id;
        }
        return id;
    }

    void stopEffect(unsigned id) override {
        // 0 marks a channel with no effect assigned; without this check it would match all of
        // those.
        if (id == 0) return;
        // An effect that ended by itself leaves its id behind until the channel is used again, so
        // an old id may halt a channel that is already silent.
        for (size_t c = 0; c < m_channelIds.size(); ++c) {
            if (m_channelIds[c] == id) {
                m_mix.Mix_HaltChannel(static_cast<int>(c));
                m_channelIds[c] = 0;
            }
        }
    }

    void stopAllEffects() override {
        m_mix.Mix_HaltChannel(-1);
        std::fill(m_channelIds.begin(), m_channelIds.end(), 0u);
    }

    void setEffectsVolume(float volume) override {
        m_effectsVolume = std::clamp(volume, 0.0f, 1.0f);
        // Channel -1 applies the volume to all channels, including effects already playing.
        m_mix.Mix_Volume(-1, toMixer(m_effectsVolume));
    }
    float getEffectsVolume() const override { return m_effectsVolume; }

    void preloadEffect(const std::string& file) override { load(file); }

    void playBackgroundMusic(const std::string& file, bool loop) override {
        // The old music is halted and freed before m_musicBytes is refilled, because it reads from
        // that buffer.
        m_mix.Mix_HaltMusic();
        if (m_music) m_mix.Mix_FreeMusic(m_music);
        m_music = nullptr;
        const std::string path = m_files.assetPath(file);
        // The mixer streams music from these bytes while it plays.
        if (!assetReader().read(path, m_musicBytes)) m_musicBytes.clear();
        if (!m_musicBytes.empty()) m_music = m_mix.Mix_LoadMUS_RW(openBytes(m_musicBytes), 1);
        if (!m_music) {
            logFileFault("audio", path, SDL_GetError(), "no music");
            return;
        }
        m_mix.Mix_VolumeMusic(toMixer(m_musicVolume));
        // Unlike the repeat count for effects, this one is the number of plays: 1 plays once, -1
        // goes on without end.
        m_mix.Mix_PlayMusic(m_music, loop ? -1 : 1);
    }

    void stopBackgroundMusic() override { m_mix.Mix_HaltMusic(); }
    void pauseBackgroundMusic() override { m_mix.Mix_PauseMusic(); }
    void resumeBackgroundMusic() override {
        if (m_music) m_mix.Mix_ResumeMusic();
    }
    void setBackgroundMusicVolume(float volume) override {
        m_musicVolume = std::clamp(volume, 0.0f, 1.0f);
        m_mix.Mix_VolumeMusic(toMixer(m_musicVolume));
    }
    float getBackgroundMusicVolume() const override { return m_musicVolume; }
    // The mixer counts paused music as playing, so the pause is tested separately.
    bool isBackgroundMusicPlaying() const override { return m_mix.Mix_PlayingMusic() && !m_mix.Mix_PausedMusic(); }

private:
    static constexpr int kChannels = 32;

    // The stream reads `bytes` in place without a copy, so the vector must stay alive and
    // unchanged while the stream is in use.
    static SDL_RWops* openBytes(const std::vector<std::uint8_t>& bytes) {
        return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    }

    // Maps 0..1 onto the mixer's 0..MIX_MAX_VOLUME (128), so 0.5 becomes 64.
    static int toMixer(float v) { return static_cast<int>(std::lround(v * MIX_MAX_VOLUME)); }

    unsigned nextId() {
        unsigned id = m_nextId++;
        // Skips 0 on wrap-around, since 0 stands for no effect in m_channelIds.
        if (m_nextId == 0) m_nextId = 1;
        return id;
    }

    // Ids grow with each play, so until the counter wraps the smallest belongs to the effect
    // started longest ago: with ids 7, 5 and 9 the second channel is taken.
    int oldestChannel() const {
        auto it = std::min_element(m_channelIds.begin(), m_channelIds.end());
        return static_cast<int>(it - m_channelIds.begin());
    }

    // Returns the cached chunk or decodes the file on first use. The map owns the chunk until the
    // destructor frees it, and a null entry means an earlier attempt failed.
    Mix_Chunk* load(const std::string& file) {
        auto it = m_chunks.find(file);
        if (it != m_chunks.end()) return it->second;
        const std::string path = m_files.assetPath(file);
        std::vector<std::uint8_t> bytes;
        // The effect is decoded in full here, so the local bytes may go when this returns, unlike
        // those of the music.
        Mix_Chunk* chunk =
            assetReader().read(path, bytes) && !bytes.empty() ? m_mix.Mix_LoadWAV_RW(openBytes(bytes), 1) : nullptr;
        if (!chunk) logFileFault("audio", path, SDL_GetError(), "the effect is not played");
        m_chunks.emplace(file, chunk); // a failure is kept too: the file is not read again
        return chunk;
    }

    const Mixer& m_mix;
    const Files& m_files;
    std::unordered_map<std::string, Mix_Chunk*> m_chunks;
    std::vector<unsigned> m_channelIds;
    Mix_Music* m_music = nullptr;
    std::vector<std::uint8_t> m_musicBytes;
    unsigned m_nextId = 1;
    float m_effectsVolume = 1.0f;
    float m_musicVolume = 1.0f;
};

} // namespace

std::unique_ptr<Audio> createSdlAudio(const Files& files) {
    const Mixer* mix = mixer();
    if (!mix) return std::make_unique<SilentAudio>(); // logged by mixer()
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: no audio device (%s); sounds are not played", SDL_GetError());
        return std::make_unique<SilentAudio>();
    }
    mix->Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (mix->Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        log("audio: cannot open audio (%s); sounds are not played", SDL_GetError());
        // Undoes the SDL_InitSubSystem above, since no SdlAudio will exist to do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<SilentAudio>();
    }
    return std::make_unique<SdlAudio>(files, *mix);
}

} // namespace engine
