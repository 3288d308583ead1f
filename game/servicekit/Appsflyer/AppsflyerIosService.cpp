/*
 * Passes the configured keys to the SDK before asking for conversion data and tracking the launch,
 * then marks the service initialised and logs the session start.
 */
#include "game/servicekit/Appsflyer/AppsflyerIosService.hpp"

#include <string>

#include "engine/platform/sdk/AttributionSdk.hpp"

namespace Velimoro::PylonKit::Appsflyer {

void AppsflyerIosService::Init(std::string_view devKey, std::string_view appId) {
  if (auto* sdk = engine::AttributionSdk::Current()) {
    sdk->SetDevKey(std::string(devKey));
    sdk->SetAppId(std::string(appId));
    sdk->GetConversionData();
    sdk->TrackAppLaunch();
  }
  IsInitialized(true);
  LogEvent("af_open_session");
}

}  // namespace Velimoro::PylonKit::Appsflyer
