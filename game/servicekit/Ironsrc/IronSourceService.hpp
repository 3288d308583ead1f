#pragma once
// Starts the ad-mediation SDK that the ad units use, with the keys of the "ironsource" asset, and
// tells it when the application pauses and resumes.
#include <memory>

#include "engine/core/Component.hpp"
#include "game/servicekit/Core/IStartup.hpp"
#include "game/servicekit/Ironsrc/IronSourceConfiguration.hpp"

namespace Velimoro::PylonKit::Ironsrc {

class IronSourceService : public engine::Behaviour, public Core::IStartup {
 public:
  std::shared_ptr<IronSourceConfiguration> configuration;

  // Throws when the configuration asset is missing, which ends the bootstrap's start-up pass.
  void Startup() override;
  void OnAppPause(bool paused) override;
};

}  // namespace Velimoro::PylonKit::Ironsrc
