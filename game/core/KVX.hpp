#pragma once
// The game's log facade: ordinary and warning lines only while isDebugBuild, errors always.
#include <sstream>
#include <string>
#include <type_traits>

#include "engine/core/Log.hpp"

namespace game {

class KVX {
 public:
  static inline bool isDebugBuild = true;

  template <class T>
  static void Log(const T& obj) {
    if (isDebugBuild) engine::Log::Info(Text(obj));
  }
  template <class T>
  static void LogWarning(const T& obj) {
    if (isDebugBuild) engine::Log::Warning(Text(obj));
  }
  template <class T>
  static void LogError(const T& obj) {
    engine::Log::Error(Text(obj));
  }

  // A value's own text form (booleans as True/False, like the rest of the game's texts).
  template <class T>
  static std::string Text(const T& obj) {
    if constexpr (std::is_same_v<T, bool>) {
      return obj ? "True" : "False";
    } else if constexpr (std::is_convertible_v<const T&, std::string>) {
      return std::string(obj);
    } else {
      std::ostringstream out;
      out << obj;
      return out.str();
    }
  }
};

}  // namespace game
