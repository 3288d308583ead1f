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

std::vector<RecordedCall> Haptics::Calls() {
  std::vector<RecordedCall> calls;
  calls.reserve(requests_.size());
  for (const auto& r : requests_) {
    if (r.kind == "pattern")
      calls.push_back(
          {"Pattern", {{"pattern", r.pattern}, {"milliseconds", r.milliseconds}, {"vibrated", r.vibrated}}});
    else
      calls.push_back({"Timed", {{"milliseconds", r.milliseconds}, {"vibrated", r.vibrated}}});
  }
  return calls;
}

nlohmann::ordered_json Haptics::CallsJson() {
  auto out = nlohmann::ordered_json::array();
  for (const auto& call : Calls()) out.push_back({{"name", call.name}, {"params", call.params}});
  return out;
}

}  // namespace engine
