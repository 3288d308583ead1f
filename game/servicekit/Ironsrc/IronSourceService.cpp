/*
 * Starts the ad-mediation SDK in a fixed order: load the configuration, set consent and debug
 * options, then initialise with the key and the ad unit kinds. Pause changes are forwarded to
 * whichever SDK is current.
 */
#include "game/servicekit/Ironsrc/IronSourceService.hpp"

#include <stdexcept>

#include "engine/core/Application.hpp"
#include "engine/platform/sdk/AdMediationSdk.hpp"
#include "game/servicekit/Core/Bootstrap.hpp"
#include "game/servicekit/Core/Configuration/ConfigurationService.hpp"

namespace Velimoro::PylonKit::Ironsrc {

void IronSourceService::Startup() {
  // Without a loader the member keeps its value, and the check further down decides.
  if (auto* loader = Core::Bootstrap::GetService<Core::Configuration::ConfigurationService>())
    configuration = loader->GetConfiguration<IronSourceService, IronSourceConfiguration>();
  auto* sdk = engine::AdMediationSdk::Current();
  // Consent is given whatever the asset says.
  if (sdk) sdk->SetConsent(true);
  if (sdk && engine::Application::IsDebugBuild()) sdk->SetAdaptersDebug(true);
  // Comes before the return for a missing SDK, so a missing configuration is reported even where
  // no SDK exists.
  if (!configuration) throw std::runtime_error("IronSourceService cannot start: it has no configuration");
  if (!sdk) return;
  sdk->Init(configuration->GetKey(), {engine::AdUnitKind::REWARDED_VIDEO, engine::AdUnitKind::INTERSTITIAL,
                                      engine::AdUnitKind::OFFERWALL, engine::AdUnitKind::BANNER});
  if (engine::Application::IsDebugBuild()) sdk->ValidateIntegration();
}

void IronSourceService::OnAppPause(bool paused) {
  if (auto* sdk = engine::AdMediationSdk::Current()) sdk->OnApplicationPause(paused);
}

}  // namespace Velimoro::PylonKit::Ironsrc
