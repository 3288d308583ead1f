/*
 * Holds one replaceable clock function, empty until set, from which due times are computed.
 */
#include "engine/core/Arrivals.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

std::function<double()>& Clock() {
  static std::function<double()> clock;
  return clock;
}

}  // namespace

void Arrivals::Simulate(std::function<double()> now) {
  Clock() = std::move(now);
}

bool Arrivals::Simulated() {
  return static_cast<bool>(Clock());
}

double Arrivals::Now() {
  return Clock() ? Clock()() : 0.0;
}

double Arrivals::DueAt(double timeoutSeconds) {
  // A NaN or infinite time-out waits DELAY, a negative one 0; 0.1 stays 0.1, while 5 is cut to
  // 0.25.
  double wait = std::isfinite(timeoutSeconds) ? std::max(0.0, timeoutSeconds) : DELAY;
  return Now() + std::min(DELAY, wait);
}

}  // namespace engine
