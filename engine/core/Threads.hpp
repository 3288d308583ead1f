#pragma once
// Whether this build can start threads: the browser build runs everything on the page's one thread,
// so pools run their loops inline and background work runs where it is asked for.
namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool CAN_START_THREADS = false;
#else
inline constexpr bool CAN_START_THREADS = true;
#endif

}  // namespace engine
