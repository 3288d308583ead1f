/*
 * Each request is measured, tried on the device and then recorded: Vibrates runs while the
 * record's arguments are built, so a device callback fires before its entry is stored.
 */
#include "engine/platform/Haptics.hpp"

#include "engine/core/Application.hpp"

namespace engine {

RecordedCalls& Haptics::Recorded() {
  static RecordedCalls calls("haptics");
  return calls;
}

std::int64_t Haptics::PatternMilliseconds(int pattern) {
  switch (pattern) {
    case 1:
      return 50;
    case 3:
      return 250;
    default:
      return 100;
  }
}

bool Haptics::Vibrates(std::int64_t milliseconds) {
  // Zero or negative lengths stop here, so a device never receives them, yet the request is still
  // recorded.
  if (!enabled_ || milliseconds <= 0) return false;
  if (device_) {
    device_(milliseconds);
    return true;
  }
  return Application::IsMobilePlatform();
}

void Haptics::Pattern(int pattern) {
  std::int64_t ms = PatternMilliseconds(pattern);
  Recorded().Record("Pattern", {{"pattern", pattern}, {"milliseconds", ms}, {"vibrated", Vibrates(ms)}});
}

void Haptics::Timed(std::int64_t milliseconds) {
  Recorded().Record("Timed", {{"milliseconds", milliseconds}, {"vibrated", Vibrates(milliseconds)}});
}

}  // namespace engine
