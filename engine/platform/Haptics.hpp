#pragma once
// The haptics plug-in stand-in: pattern and timed vibration with a global enable flag. Nothing
// vibrates unless the running platform is a phone and the flag is set. Every request is recorded.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/RecordedCalls.hpp"

namespace engine {

class Haptics {
 public:
  struct Request {
    std::string kind;  // "pattern" or "timed"
    int pattern = 0;
    std::int64_t milliseconds = 0;
    bool vibrated = false;
  };

  // LIGHT 1 = 50 ms, MEDIUM 2 = 100 ms, HEAVY 3 = 250 ms, anything else 100 ms.
  static void Pattern(int pattern);
  static void Timed(std::int64_t milliseconds);
  static bool Enabled() { return enabled_; }
  static void Enabled(bool enabled) { enabled_ = enabled; }
  static std::int64_t PatternMilliseconds(int pattern);

  static const std::vector<Request>& Requests() { return requests_; }
  static void ClearRequests() { requests_.clear(); }
  // The requests as {name, params} records ("Pattern" or "Timed", with the pattern, the duration in
  // milliseconds and whether the device vibrated), and as JSON.
  static std::vector<RecordedCall> Calls();
  static nlohmann::ordered_json CallsJson();

 private:
  static void Record(Request request);
  static inline bool enabled_ = true;
  static inline std::vector<Request> requests_;
};

}  // namespace engine
