#pragma once
// The centre of the service kit, placed in the first scene. On creation it reads the enable list
// and creates the services of the game's own code module (in Order, then declaration order,
// leaving out disabled ones and those meant for another platform); on its first frame it adds the
// behaviours of its own scene object to the registry and starts the start-up services. Every
// service is found through GetService: the first registry entry of the class or contract wins.
#include <concepts>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/assets/Reflect.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Ref.hpp"
#include "game/servicekit/Core/ServiceConfigurations.hpp"
#include "game/servicekit/Core/ServiceEntry.hpp"
#include "game/servicekit/Core/TypeEntry.hpp"

namespace Velimoro::PylonKit::Core {

class Bootstrap : public engine::Behaviour {
 public:
  // The service registry; it only grows.
  std::vector<ServiceEntry> m_Services;
  // Editor value: objects that survive scene loads with the bootstrap.
  std::vector<engine::Ref<engine::Object>> dontDestroyObjects;
  ServiceConfigurations serviceConfigurations;

  ENGINE_REFLECT(Bootstrap, dontDestroyObjects)

  // The first bootstrap while it lives, else null.
  static Bootstrap* Instance() { return instance_.Get(); }

  template <class T>
  static T* GetService() {
    Bootstrap* bootstrap = Instance();
    return bootstrap ? bootstrap->GetRequiredService<T>() : nullptr;
  }
  template <class T>
  T* GetRequiredService() const {
    for (const auto& service : m_Services)
      if (T* match = service.As<T>()) return match;
    return nullptr;
  }
  // The first entry that is an instance of the type; an empty entry when none is.
  ServiceEntry GetRequiredService(const TypeEntry& type) const;

  template <class T>
  requires std::derived_from<T, ServiceObject> && std::default_initializable<T> T* AddService() {
    auto service = std::make_shared<T>();
    m_Services.emplace_back(service);
    return service.get();
  }
  // Constructs a plain type of the table and appends it; a component type is refused with an error.
  void AddService(const TypeEntry& type);

  bool IsServiceEnable(std::string_view serviceName) const {
    return serviceConfigurations.IsEnable(serviceName);
  }

  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  void InjectServices();
  static inline engine::Ref<Bootstrap> instance_;
};

}  // namespace Velimoro::PylonKit::Core
