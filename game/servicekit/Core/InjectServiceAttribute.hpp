#pragma once
// Marks a type that the bootstrap creates as a service. The values are those of the type itself or
// of the nearest base that carries the attribute.
#include <string>

namespace Velimoro::PylonKit::Core {

struct InjectServiceAttribute {
  int Order = 0;                // creation order key, ascending
  bool IsMonobehavior = false;  // carried only; the type decides whether it is a component
  int TargetPlatform = -1;      // platform code the service is meant for; -1 for every platform
  bool SingleOnTop = false;     // carried only
  bool Enable = true;           // false removes the service outright
  std::string Package;          // name looked up in the enable list; empty: always enabled
};

}  // namespace Velimoro::PylonKit::Core
