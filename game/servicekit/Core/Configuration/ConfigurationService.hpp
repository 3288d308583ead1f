#pragma once
// Loads the configuration asset that a service type names with its ServiceConfigurationAttribute.
// A configuration class C is a reflected engine asset (ENGINE_REFLECT) stored as a JSON record.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Reflect.hpp"
#include "engine/assets/Resources.hpp"
#include "engine/core/Log.hpp"
#include "game/servicekit/Core/ServiceObject.hpp"
#include "game/servicekit/Core/Utils.hpp"

namespace Velimoro::PylonKit::Core::Configuration {

class ConfigurationService : public ServiceObject {
 public:
  // The configuration of service type T as a C; null when T names none (silently) or when the
  // asset is missing or unreadable (with an error line).
  template <class T, class C>
  requires std::is_base_of_v<engine::Asset, C> std::shared_ptr<C> GetConfiguration()
  const {
    const TypeEntry* type = Utils::TypeOf<T>();
    const auto* attribute = type ? type->Attribute<ServiceConfigurationAttribute>() : nullptr;
    if (!attribute) return nullptr;
    RegisterRecordLoader<C>();
    auto asset = engine::Resources::Load<C>(attribute->Name);
    if (!asset) engine::Log::Error("Could not found " + attribute->Name + " asset");
    return asset;
  }

 private:
  template <class C>
  static void RegisterRecordLoader() {
    static const bool registered = [] {
      engine::Resources::RegisterLoader<C>(
          {".json"}, [](const std::string& bytes, const std::string&, std::string& error) {
            auto record = std::make_shared<C>();
            std::vector<std::string> errors;
            if (engine::FromJson(bytes, *record, errors))
              return std::static_pointer_cast<engine::Asset>(record);
            error = errors.empty() ? "unreadable" : errors.front();
            return std::shared_ptr<engine::Asset>();
          });
      return true;
    }();
    (void)registered;
  }
};

}  // namespace Velimoro::PylonKit::Core::Configuration
