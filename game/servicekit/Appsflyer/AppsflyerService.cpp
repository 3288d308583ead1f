/*
 * Fetches the configuration, lets the platform variant initialise itself through the virtual Init,
 * and turns analytics events into SDK calls. Without a current SDK, events are dropped silently.
 */
#include "game/servicekit/Appsflyer/AppsflyerService.hpp"

#include <stdexcept>
#include <string>

#include "engine/platform/sdk/AttributionSdk.hpp"
#include "game/servicekit/Core/Bootstrap.hpp"
#include "game/servicekit/Core/Configuration/ConfigurationService.hpp"

namespace Velimoro::PylonKit::Appsflyer {

void AppsflyerService::Startup() {
  // A loader's answer replaces whatever was held, even with null; without a loader, a
  // configuration assigned beforehand is still used.
  if (auto* loader = Core::Bootstrap::GetService<Core::Configuration::ConfigurationService>())
    configuration = loader->GetConfiguration<AppsflyerService, AppsflyerConfiguration>();
  if (!configuration)
    throw std::runtime_error("The attribution service cannot start: it has no configuration");
  Init(configuration->devKey, configuration->appId);
}

void AppsflyerService::LogEvent(std::string_view eventName) {
  if (auto* sdk = engine::AttributionSdk::Current())
    sdk->TrackEvent(std::string(eventName), {{"af_count", "1"}});
}

void AppsflyerService::LogEvent(std::string_view eventName, const Core::Analytics::ParameterMap& param) {
  engine::AttributionSdk::TextParams values;
  // The list is built by appending, which keeps the map's order in what the SDK receives.
  for (const auto& [key, value] : param) values.emplace_back(key, Core::Analytics::ParameterMap::Text(value));
  if (auto* sdk = engine::AttributionSdk::Current()) sdk->TrackEvent(std::string(eventName), values);
}

}  // namespace Velimoro::PylonKit::Appsflyer
