#pragma once
// Whether this build can start threads, and how many CPUs this process may run on. The browser build
// runs everything on the page's one thread, so pools run their loops inline and background work runs
// where it is asked for.
namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool CAN_START_THREADS = false;
#else
inline constexpr bool CAN_START_THREADS = true;
#endif

// The CPUs the scheduler lets this process use (its affinity mask), at least 1; 1 where threads
// cannot start. More threads than this only take turns on the same CPUs.
int UsableCpus();

}  // namespace engine
