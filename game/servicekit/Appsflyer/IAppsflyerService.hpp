#pragma once
// The attribution service: an analytics provider that also initialises the attribution SDK.
#include <string_view>

#include "game/servicekit/Core/Analytics/IAnalytics.hpp"

namespace Velimoro::PylonKit::Appsflyer {

class IAppsflyerService : public Core::Analytics::IAnalytics {
 public:
  virtual void Init(std::string_view devKey, std::string_view ituneId) = 0;
  virtual void AppsFlyerTrackerCallbacks() = 0;
};

}  // namespace Velimoro::PylonKit::Appsflyer
