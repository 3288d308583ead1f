/*
 * Builds the service registry in two stages. Creation claims the single instance, loads the enable
 * list and injects services from the type table; the first frame appends the scene object's own
 * behaviours and then runs the start-up services. Lookups scan the registry from the front, so
 * injected services take precedence over scene behaviours of the same type.
 */
#include "game/servicekit/Core/Bootstrap.hpp"

#include <algorithm>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "game/servicekit/Core/Development.hpp"
#include "game/servicekit/Core/IStartup.hpp"
#include "game/servicekit/Core/Utils.hpp"
#include "game/servicekit/GameModule.hpp"

namespace Velimoro::PylonKit::Core {

ServiceEntry Bootstrap::GetRequiredService(const TypeEntry& type) const {
  for (const auto& service : m_Services)
    if (type.isInstance(service)) return service;
  return {};
}

void Bootstrap::AddService(const TypeEntry& type) {
  // The construct function is empty for abstract types as well as for components, so both are
  // refused here.
  if (!type.construct) {
    engine::Log::Error("AddService: " + type.name + " cannot be constructed as a plain service");
    return;
  }
  m_Services.emplace_back(type.construct());
}

void Bootstrap::OnCreate() {
  engine::Runtime& runtime = *GetObject()->GetRuntime();
  // A later bootstrap destroys its own object and leaves before loading or injecting anything.
  if (Instance() && Instance() != this) {
    runtime.Destroy(GetObject());
    return;
  }
  // Set before injection, so that a service constructor calling GetService reaches this bootstrap
  // and finds the services registered so far.
  instance_ = this;
  // Must come before InjectServices, which asks this list whether each package is enabled.
  serviceConfigurations = ServiceConfigurations::Load();
  InjectServices();
  for (const auto& object : dontDestroyObjects)
    if (object) runtime.DontDestroyOnLoad(object.Get());
  runtime.DontDestroyOnLoad(GetObject());
}

void Bootstrap::InjectServices() {
  std::vector<const TypeEntry*> types;
  for (const TypeEntry* type : Utils::FindTypesWithAttribute<InjectServiceAttribute>(GAME_MODULE_NAME))
    types.push_back(type);
  // The sort must be stable to keep declaration order among equal keys: A(1), B(0), C(1) becomes
  // B, A, C.
  std::stable_sort(types.begin(), types.end(), [](const TypeEntry* a, const TypeEntry* b) {
    return a->injectService->Order < b->injectService->Order;
  });
  const int platform = static_cast<int>(engine::Application::Platform());
  engine::Runtime& runtime = *GetObject()->GetRuntime();
  for (const TypeEntry* type : types) {
    const InjectServiceAttribute& attribute = *type->Attribute<InjectServiceAttribute>();
    if (!IsServiceEnable(attribute.Package) || !attribute.Enable) continue;
    // With a target of 2 on platform 3 the type is skipped; -1 passes on every platform.
    if (attribute.TargetPlatform != -1 && attribute.TargetPlatform != platform) continue;
    if (type->isComponent) {
      engine::Object* object = runtime.CreateObject(type->name);
      engine::Component* component = type->attach(*object);
      runtime.DontDestroyOnLoad(object);
      m_Services.emplace_back(component);
      Development::Log("Inject " + type->name, LogType::INFO);
    } else {
      // Needs a concrete type, since calling an empty construct function throws.
      m_Services.emplace_back(type->construct());
    }
  }
}

void Bootstrap::OnFirstFrame() {
  if (Instance() != this) return;  // a duplicate waiting for its destruction
  // Registered before the start-up pass below, so a Startup can look up scene behaviours too.
  for (engine::Behaviour* behaviour : GetObject()->GetComponentsInChildren<engine::Behaviour>())
    m_Services.emplace_back(behaviour);
  // Declaration order, not Order; an exception from a Startup ends the pass.
  for (const TypeEntry* type : Utils::FindTypesWithAttribute<StartupServiceAttribute>(GAME_MODULE_NAME))
    if (auto* startup = GetRequiredService(*type).As<IStartup>()) startup->Startup();
}

}  // namespace Velimoro::PylonKit::Core
