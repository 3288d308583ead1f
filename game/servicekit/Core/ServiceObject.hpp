#pragma once
// Root of the plain (non-component) service classes, so that the registry can hold them next to
// components and find them by class or by contract.

namespace Velimoro::PylonKit::Core {

class ServiceObject {
 public:
  virtual ~ServiceObject() = default;
};

}  // namespace Velimoro::PylonKit::Core
