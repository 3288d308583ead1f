#pragma once
// One type of a code module's type table: its names, the attribute values it carries (its own or
// those inherited from a base, already resolved in the table), and how its objects are made and
// recognised. Tables are written with the builder:
//
//   TypeEntry::Of<IronSourceService>("Velimoro.PylonKit.Ironsrc.IronSourceService")
//       .Inject({.Package = "ZorIronSource"})
//       .Startup()
//       .Config({"ironsource", typeid(IronSourceConfiguration)})
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "game/servicekit/Core/Configuration/ServiceConfigurationAttribute.hpp"
#include "game/servicekit/Core/InjectServiceAttribute.hpp"
#include "game/servicekit/Core/ServiceEntry.hpp"
#include "game/servicekit/Core/ServiceObject.hpp"
#include "game/servicekit/Core/StartupServiceAttribute.hpp"

namespace Velimoro::PylonKit::Core {

struct TypeEntry {
  TypeEntry(std::string simpleName, std::string qualifiedName, std::type_index cppType)
      : name(std::move(simpleName)), fullName(std::move(qualifiedName)), type(cppType) {}

  std::string name;      // simple name: "IronSourceService"
  std::string fullName;  // with its namespaces: "Velimoro.PylonKit.Ironsrc.IronSourceService"
  std::type_index type;
  bool isComponent = false;
  std::optional<InjectServiceAttribute> injectService;
  std::optional<StartupServiceAttribute> startupService;
  std::optional<Configuration::ServiceConfigurationAttribute> serviceConfiguration;
  // Set for concrete plain types: a new object made with the parameterless constructor.
  std::function<std::shared_ptr<ServiceObject>()> construct;
  // Set for concrete component types: adds a new component of the type to the object.
  std::function<engine::Component*(engine::Object&)> attach;
  // Whether a registry entry is an instance of the type (or of a subclass).
  std::function<bool(const ServiceEntry&)> isInstance;

  // The attribute of class A that the type carries, or null.
  template <class A>
  const A* Attribute() const {
    if constexpr (std::is_same_v<A, InjectServiceAttribute>)
      return injectService ? &*injectService : nullptr;
    else if constexpr (std::is_same_v<A, StartupServiceAttribute>)
      return startupService ? &*startupService : nullptr;
    else if constexpr (std::is_same_v<A, Configuration::ServiceConfigurationAttribute>)
      return serviceConfiguration ? &*serviceConfiguration : nullptr;
    else
      static_assert(!sizeof(A), "not an attribute of the kit");
  }

  template <class T>
  static TypeEntry Of(std::string fullName) {
    static_assert(std::is_base_of_v<engine::Component, T> || std::is_base_of_v<ServiceObject, T>,
                  "a registered type is a component or a plain service object");
    auto dot = fullName.rfind('.');
    TypeEntry entry{dot == std::string::npos ? fullName : fullName.substr(dot + 1), std::move(fullName),
                    std::type_index(typeid(T))};
    entry.isComponent = std::is_base_of_v<engine::Component, T>;
    if constexpr (!std::is_abstract_v<T>) {
      if constexpr (std::is_base_of_v<engine::Component, T>)
        entry.attach = [](engine::Object& object) -> engine::Component* { return object.AddComponent<T>(); };
      else
        entry.construct = [] { return std::make_shared<T>(); };
    }
    entry.isInstance = [](const ServiceEntry& service) { return service.As<T>() != nullptr; };
    return entry;
  }
  TypeEntry& Inject(InjectServiceAttribute attribute) {
    injectService = std::move(attribute);
    return *this;
  }
  TypeEntry& Startup() {
    startupService = StartupServiceAttribute{};
    return *this;
  }
  TypeEntry& Config(Configuration::ServiceConfigurationAttribute attribute) {
    serviceConfiguration = std::move(attribute);
    return *this;
  }
};

}  // namespace Velimoro::PylonKit::Core
