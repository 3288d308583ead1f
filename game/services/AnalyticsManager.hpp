#pragma once
// The game's entry for attribution analytics: named events with one or two text parameters, handed
// to the kit's attribution service. Without one (switched off, or none for this platform) nothing
// is sent and the caller carries on.
#include <string>

#include "game/core/SingletonComponent.hpp"

namespace game {

class AnalyticsManager : public SingletonComponent<AnalyticsManager> {
 public:
  void SendAppsFlyerAnalytics(const std::string& eventName, const std::string& paramName01,
                              const std::string& progression01);
  // The two names must differ; an event with equal names is logged as an error and not sent.
  void SendAppsFlyerAnalytics(const std::string& eventName, const std::string& paramName01,
                              const std::string& progression01, const std::string& paramName02,
                              const std::string& progression02);
};

}  // namespace game
