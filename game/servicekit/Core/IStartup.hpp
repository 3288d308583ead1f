/*
 * Contract through which the bootstrap starts its marked, registered services.
 */
#pragma once

namespace Velimoro::PylonKit::Core {

class IStartup {
 public:
  virtual ~IStartup() = default;
  virtual void Startup() = 0;
};

}  // namespace Velimoro::PylonKit::Core
