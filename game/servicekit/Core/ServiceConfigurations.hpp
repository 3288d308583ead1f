#pragma once
// The enable list: which service packages are switched on, read from the text asset
// "ServiceConfigurations" ({"configs": [{"name": ..., "enable": ...}, ...]}).
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Reflect.hpp"

namespace Velimoro::PylonKit::Core {

struct ServiceConfiguration {
  std::string name;  // empty: matches nothing
  bool enable = false;
  ENGINE_REFLECT(ServiceConfiguration, name, enable)
};

struct ServiceConfigurations {
  static constexpr const char* ASSET_PATH = "ServiceConfigurations";

  std::vector<ServiceConfiguration> configs;
  ENGINE_REFLECT(ServiceConfigurations, configs)

  // An empty name is enabled; otherwise the first entry whose name equals it ignoring case
  // decides, and a name without an entry is enabled.
  bool IsEnable(std::string_view serviceName) const;

  // The list in the resources store; a missing or unreadable asset gives an empty list.
  static ServiceConfigurations Load();
};

}  // namespace Velimoro::PylonKit::Core
