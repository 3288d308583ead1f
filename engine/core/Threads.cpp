/*
 * Answers how many threads are worth starting: the affinity mask's count on Linux, otherwise the
 * hardware count, where an unknown 0 becomes 1.
 */
#include "engine/core/Threads.hpp"

#include <algorithm>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

namespace engine {

int UsableCpus() {
  if (!CAN_START_THREADS) return 1;
#ifdef __linux__
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace engine
