#pragma once

#include "platform/render_backend.h"
#include "sdl_renderer.h"

#include <SDL.h>

#include <memory>

namespace engine::sdl {

/// SDL_Renderer on `window`: its OpenGL driver unless `software`, else (or when that fails) its
/// software one. Null, with a log line, when neither can be made.
std::unique_ptr<RenderBackend> createSdlBackend(SDL_Window* window, Size points, bool software, bool vsync);

} // namespace engine::sdl
