#pragma once
// The attribution service on an Android device.
#include <string_view>

#include "game/servicekit/Appsflyer/AppsflyerService.hpp"

namespace Velimoro::PylonKit::Appsflyer {

class AppsflyerAndroidService : public AppsflyerService {
 public:
  // The SDK's application id is the application's own identifier; `appId` only goes to the log.
  void Init(std::string_view devKey, std::string_view appId) override;
  void AppsFlyerTrackerCallbacks() override { LogEvent("af_android_conversion"); }
};

}  // namespace Velimoro::PylonKit::Appsflyer
