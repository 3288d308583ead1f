#pragma once
// Type utilities over the loaded code modules.
#include <string_view>
#include <typeindex>

#include "game/servicekit/Core/CodeModule.hpp"
#include "game/servicekit/Core/TypeSequence.hpp"

namespace Velimoro::PylonKit::Core {

class Utils {
 public:
  // The types of the named module that carry A (own or inherited), in declaration order, lazily.
  template <class A>
  static TypeSequence<A> FindTypesWithAttribute(std::string_view assemblyName) {
    return TypeSequence<A>(std::string(assemblyName));
  }

  // A type by its namespace-qualified name ("Velimoro.PylonKit.Core.DoOnMainThread"), within the
  // named module or, with no module name, any loaded one; null when nothing matches.
  static const TypeEntry* FindClass(std::string_view assemblyName, std::string_view className);

  // The table entry of a C++ class in the loaded modules, or null for a class they do not list.
  template <class T>
  static const TypeEntry* TypeOf() {
    return TypeOf(std::type_index(typeid(T)));
  }
  static const TypeEntry* TypeOf(std::type_index type);
};

}  // namespace Velimoro::PylonKit::Core
