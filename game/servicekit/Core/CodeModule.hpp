#pragma once
// A code module: a named unit of the program with a table of its types in declaration order.
// The loaded modules are fixed at build time; the game's own module comes first.
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "game/servicekit/Core/TypeEntry.hpp"

namespace Velimoro::PylonKit::Core {

struct CodeModule {
  std::string name;      // simple name
  std::string fullName;  // name with version
  std::vector<TypeEntry> types;

  // The type with this namespace-qualified name (the last one, should two share it), or null.
  const TypeEntry* Find(std::string_view typeFullName) const;
  const TypeEntry* Find(std::type_index type) const;

  // The loaded modules, in load order.
  static std::span<const CodeModule* const> Loaded();
};

}  // namespace Velimoro::PylonKit::Core
