#pragma once
// Names the configuration asset of a service: its resources-store path and its asset class.
#include <string>
#include <typeindex>

namespace Velimoro::PylonKit::Core::Configuration {

struct ServiceConfigurationAttribute {
  std::string Name;
  std::type_index Type = typeid(void);
};

}  // namespace Velimoro::PylonKit::Core::Configuration
