#pragma once
// One entry of the service registry: a component, held by a liveness handle, or a plain object
// that the registry owns. A destroyed component's entry matches nothing.
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/servicekit/Core/ServiceObject.hpp"

namespace Velimoro::PylonKit::Core {

class ServiceEntry {
 public:
  ServiceEntry() = default;
  explicit ServiceEntry(engine::Component* component) : component_(component) {}
  explicit ServiceEntry(std::shared_ptr<ServiceObject> object) : object_(std::move(object)) {}

  // The entry as a T (a class or a contract), or null when it is none.
  template <class T>
  T* As() const {
    if (object_) return dynamic_cast<T*>(object_.get());
    return dynamic_cast<T*>(component_.Get());
  }
  explicit operator bool() const { return object_ || component_; }

 private:
  engine::Ref<engine::Component> component_;
  std::shared_ptr<ServiceObject> object_;
};

}  // namespace Velimoro::PylonKit::Core
