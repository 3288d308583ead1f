/*
 * Looks up type table entries in the loaded code modules, by qualified name or by C++ type.
 * FindClass tries a direct resolution first and then walks the loaded modules, while TypeOf asks
 * each module in turn and takes the first entry found. Both give null when nothing matches.
 */
#include "game/servicekit/Core/Utils.hpp"

#include <string>

#include "game/servicekit/GameModule.hpp"

namespace Velimoro::PylonKit::Core {

namespace {

// Resolves "Type.Full.Name" within the game's own module, the module that asks, or
// "Type.Full.Name, Module" within the module of that simple or full name.
const TypeEntry* ResolveType(std::string_view qualifiedName) {
  // Splits at the first comma only, so a full module name keeps its own: "A.B, Scrapbeat,
  // Version=0.1.0" gives the type "A.B" and the module "Scrapbeat, Version=0.1.0".
  auto comma = qualifiedName.find(", ");
  if (comma == std::string_view::npos) return GameModule().Find(qualifiedName);
  std::string_view typeName = qualifiedName.substr(0, comma);
  std::string_view moduleName = qualifiedName.substr(comma + 2);
  for (const CodeModule* module : CodeModule::Loaded())
    if (module->fullName == moduleName || module->name == moduleName) return module->Find(typeName);
  return nullptr;
}

}  // namespace

const TypeEntry* Utils::FindClass(std::string_view assemblyName, std::string_view className) {
  std::string name(className);
  if (!assemblyName.empty()) name += ", " + std::string(assemblyName);
  if (const TypeEntry* type = ResolveType(name)) return type;
  for (const CodeModule* module : CodeModule::Loaded()) {
    if (assemblyName.empty()) {
      // The direct attempt without a module name covered the game's own module alone.
      if (const TypeEntry* type = module->Find(className)) return type;
    } else if (module->name == assemblyName) {
      return ResolveType(std::string(className) + ", " + module->fullName);
    }
  }
  return nullptr;
}

const TypeEntry* Utils::TypeOf(std::type_index type) {
  for (const CodeModule* module : CodeModule::Loaded())
    if (const TypeEntry* entry = module->Find(type)) return entry;
  return nullptr;
}

}  // namespace Velimoro::PylonKit::Core
