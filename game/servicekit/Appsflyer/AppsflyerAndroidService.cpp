/*
 * Hands the attribution SDK its key and application id before starting it, loads conversion data
 * and tracks the launch, then marks the service initialised and logs the session's opening event.
 */
#include "game/servicekit/Appsflyer/AppsflyerAndroidService.hpp"

#include <string>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/sdk/AttributionSdk.hpp"

namespace Velimoro::PylonKit::Appsflyer {

void AppsflyerAndroidService::Init(std::string_view devKey, std::string_view appId) {
  engine::Log::Info("Appsflyer Init:");
  if (auto* sdk = engine::AttributionSdk::Current()) {
    sdk->SetDevKey(std::string(devKey));
    sdk->SetAppId(engine::Application::Identifier());
    sdk->Init(std::string(devKey), "AppsFlyerTrackerCallbacks");
    sdk->LoadConversionData("StartUp");
    sdk->TrackAppLaunch();
  }
  // Also reached when there is no current SDK, so the flag tells only that Init has run.
  IsInitialized(true);
  LogEvent("af_open_session");
  engine::Log::Info("Appsflyer Init done, app id " + std::string(appId));
}

}  // namespace Velimoro::PylonKit::Appsflyer
