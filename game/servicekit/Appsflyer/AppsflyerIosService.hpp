#pragma once
// The attribution service on an iOS device.
#include <string_view>

#include "game/servicekit/Appsflyer/AppsflyerService.hpp"

namespace Velimoro::PylonKit::Appsflyer {

class AppsflyerIosService : public AppsflyerService {
 public:
  void Init(std::string_view devKey, std::string_view appId) override;
  void AppsFlyerTrackerCallbacks() override { LogEvent("af_ios_conversion"); }
};

}  // namespace Velimoro::PylonKit::Appsflyer
