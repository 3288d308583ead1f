#pragma once
// An analytics provider: named events, with or without parameters.
#include <string_view>

#include "game/servicekit/Core/Analytics/ParameterMap.hpp"

namespace Velimoro::PylonKit::Core::Analytics {

class IAnalytics {
 public:
  virtual ~IAnalytics() = default;
  virtual void LogEvent(std::string_view eventName) = 0;
  virtual void LogEvent(std::string_view eventName, const ParameterMap& param) = 0;
};

}  // namespace Velimoro::PylonKit::Core::Analytics
