/*
 * Looks up types in a module's table by linear scan, by qualified name or by C++ type, and
 * supplies the list of loaded modules.
 */
#include "game/servicekit/Core/CodeModule.hpp"

#include "game/servicekit/GameModule.hpp"

namespace Velimoro::PylonKit::Core {

const TypeEntry* CodeModule::Find(std::string_view typeFullName) const {
  const TypeEntry* found = nullptr;
  for (const auto& t : types)
    if (t.fullName == typeFullName) found = &t;
  return found;
}

const TypeEntry* CodeModule::Find(std::type_index type) const {
  for (const auto& t : types)
    if (t.type == type) return &t;
  return nullptr;
}

std::span<const CodeModule* const> CodeModule::Loaded() {
  // Built once, on the first call; it keeps only a pointer to the game module.
  static const std::vector<const CodeModule*> modules{&GameModule()};
  return modules;
}

}  // namespace Velimoro::PylonKit::Core
