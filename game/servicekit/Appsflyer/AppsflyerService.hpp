#pragma once
// Base of the attribution services, one variant per platform. Started with the keys of the
// "appsflyer" asset; as the kit's analytics provider it forwards every event to the attribution
// SDK with its parameter values as text.
#include <memory>
#include <string_view>

#include "engine/core/Component.hpp"
#include "game/servicekit/Appsflyer/AppsflyerConfiguration.hpp"
#include "game/servicekit/Appsflyer/IAppsflyerService.hpp"
#include "game/servicekit/Core/IStartup.hpp"

namespace Velimoro::PylonKit::Appsflyer {

class AppsflyerService : public engine::Behaviour, public IAppsflyerService, public Core::IStartup {
 public:
  std::shared_ptr<AppsflyerConfiguration> configuration;

  bool IsInitialized() const { return isInitialized_; }

  // Reads the configuration and initialises the variant; throws when the asset is missing.
  void Startup() final;
  // Tracks the event with "af_count" = "1".
  void LogEvent(std::string_view eventName) override;
  // Tracks the event with every value as text, in the map's order.
  void LogEvent(std::string_view eventName, const Core::Analytics::ParameterMap& param) override;

 protected:
  void IsInitialized(bool initialized) { isInitialized_ = initialized; }

 private:
  bool isInitialized_ = false;
};

}  // namespace Velimoro::PylonKit::Appsflyer
