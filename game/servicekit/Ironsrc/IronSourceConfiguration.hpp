#pragma once
// Keys of the ad-mediation SDK, the asset "ironsource".
#include <string>

#include "engine/assets/Reflect.hpp"
#include "engine/assets/Resources.hpp"

namespace Velimoro::PylonKit::Ironsrc {

class IronSourceConfiguration : public engine::Asset {
 public:
  std::string appKeyIos;
  std::string appKeyAndroid;
  bool consent = false;
  ENGINE_REFLECT(IronSourceConfiguration, appKeyIos, appKeyAndroid, consent)

  // The application key the SDK is initialised with, on every platform.
  const std::string& GetKey() const { return appKeyAndroid; }
};

}  // namespace Velimoro::PylonKit::Ironsrc
