#pragma once

#include "engine/audio.h"

#include <memory>

namespace engine {

class Files;

/// Audio through SDL2_mixer, effects and music read from the asset folder; silent audio when no
/// audio device opens.
std::unique_ptr<Audio> createSdlAudio(const Files& files);

} // namespace engine
