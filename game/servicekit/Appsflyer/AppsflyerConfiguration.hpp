#pragma once
// Keys of the attribution SDK, the asset "appsflyer".
#include <string>

#include "engine/assets/Reflect.hpp"
#include "engine/assets/Resources.hpp"

namespace Velimoro::PylonKit::Appsflyer {

class AppsflyerConfiguration : public engine::Asset {
 public:
  std::string devKey;  // the SDK's developer key
  std::string appId;   // iOS AppID: the application's store identifier on iOS
  ENGINE_REFLECT(AppsflyerConfiguration, devKey, appId)
};

}  // namespace Velimoro::PylonKit::Appsflyer
