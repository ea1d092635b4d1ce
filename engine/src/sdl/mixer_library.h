#pragma once

// SDL2_mixer, opened with the first real audio device (a headless run never loads it).
#include <SDL_mixer.h>

namespace engine {

// clang-format off
#define GLIMMER_MIXER_FUNCTIONS(X)                                                                 \
    X(Mix_Init) X(Mix_OpenAudio) X(Mix_CloseAudio) X(Mix_AllocateChannels) X(Mix_LoadWAV_RW)       \
    X(Mix_FreeChunk) X(Mix_LoadMUS_RW) X(Mix_FreeMusic) X(Mix_PlayChannelTimed) X(Mix_HaltChannel) \
    X(Mix_Volume) X(Mix_PlayMusic) X(Mix_HaltMusic) X(Mix_PauseMusic) X(Mix_ResumeMusic)           \
    X(Mix_PausedMusic) X(Mix_PlayingMusic) X(Mix_VolumeMusic)
// clang-format on

/// The mixer's functions, named as in its header.
struct Mixer {
#define GLIMMER_MIXER_MEMBER(name) decltype(&::name) name = nullptr;
    GLIMMER_MIXER_FUNCTIONS(GLIMMER_MIXER_MEMBER)
#undef GLIMMER_MIXER_MEMBER
};

/// SDL2_mixer, loaded on the first call; null (logged once) when it cannot be.
const Mixer* mixer();

} // namespace engine
