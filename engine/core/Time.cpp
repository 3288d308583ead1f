/*
 * Reads the clock of the current runtime and narrows its doubles to float. The scale setter keeps
 * the scale at zero or above: -2 is stored as 0, and so is NaN, because std::max then returns its
 * first argument.
 */
#include "engine/core/Time.hpp"

#include <algorithm>

#include "engine/core/Runtime.hpp"

namespace engine {

namespace {
Clock& C() {
  return Runtime::Current().GetClock();
}
}  // namespace

float Time::DeltaTime() {
  return static_cast<float>(C().deltaTime);
}
float Time::UnscaledDeltaTime() {
  return static_cast<float>(C().unscaledDeltaTime);
}
float Time::TimeSinceStart() {
  return static_cast<float>(C().time);
}
float Time::RealTimeSinceStart() {
  return static_cast<float>(C().realTime);
}
float Time::TimeScale() {
  return static_cast<float>(C().timeScale);
}
void Time::TimeScale(float scale) {
  C().timeScale = std::max(0.0f, scale);
}
long Time::FrameCount() {
  return C().frameCount;
}

}  // namespace engine
