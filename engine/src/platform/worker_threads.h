#pragma once

// Whether the engine may start threads of its own: a page served without cross-origin isolation
// has none, so what a desktop does on a worker is done on the main thread there.
namespace engine {

#ifdef __EMSCRIPTEN__
inline constexpr bool kWorkerThreads = false;
#else
inline constexpr bool kWorkerThreads = true;
#endif

} // namespace engine
