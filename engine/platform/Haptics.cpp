#include "engine/platform/Haptics.hpp"

#include "engine/core/Application.hpp"

namespace engine {

std::int64_t Haptics::PatternMilliseconds(int pattern) {
  switch (pattern) {
    case 1: return 50;
    case 3: return 250;
    default: return 100;
  }
}

void Haptics::Record(Request request) {
  request.vibrated = enabled_ && Application::IsMobilePlatform() && request.milliseconds > 0;
  constexpr std::size_t KEPT = 4096;
  if (requests_.size() >= KEPT) requests_.erase(requests_.begin());
  requests_.push_back(std::move(request));
}

void Haptics::Pattern(int pattern) { Record({"pattern", pattern, PatternMilliseconds(pattern)}); }

void Haptics::Timed(std::int64_t milliseconds) { Record({"timed", 0, milliseconds}); }

}  // namespace engine
