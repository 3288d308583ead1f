/*
 * Converts enumerations to and from template JSON using a table of names. The macro specialises
 * Codec for one enumeration and forwards to the shared UiEnumCodec template, passing the names
 * along.
 */
#pragma once
// Template fields of the widgets' enumerations read by name ("FILLED") as well as by number, and
// are written by name.
#include <array>
#include <string>

#include "engine/assets/Reflect.hpp"

namespace engine {

// A name's place in the array is the enumerator's value, so the enumeration must count from zero
// without gaps.
template <class E, std::size_t N>
struct UiEnumCodec {
  static bool Read(const Json& j, E& out, ReadContext& ctx, const char* what,
                   const std::array<const char*, N>& names) {
    if (j.is_string()) {
      for (std::size_t i = 0; i < N; ++i)
        if (j.get_ref<const std::string&>() == names[i]) {
          out = static_cast<E>(i);
          return true;
        }
    } else if (j.is_number_integer() && j.get<long long>() >= 0 &&
               j.get<long long>() < static_cast<long long>(N)) {
      // The range is checked before the cast: with the three names of ScrollRect::MovementType, 1
      // gives ELASTIC and 3 is an error.
      out = static_cast<E>(j.get<long long>());
      return true;
    }
    // Unknown names, numbers out of range and other JSON types all end here, with out left
    // unchanged.
    std::string expected;
    for (const char* name : names) expected += (expected.empty() ? "" : ", ") + std::string(name);
    ctx.Error(std::string(what) + ": expected one of " + expected);
    return false;
  }
  static Json Write(E value, const std::array<const char*, N>& names) {
    auto i = static_cast<std::size_t>(value);
    // A value without a name is written as its number; a negative one turns into a huge index and
    // takes this path too.
    return i < N ? Json(names[i]) : Json(static_cast<int>(value));
  }
};

// Declares the codec of one enumeration from its value names, in declaration order.
#define ENGINE_UI_ENUM_CODEC(E, ...)                                                         \
  template <>                                                                                \
  struct Codec<E> {                                                                          \
    static constexpr std::array NAMES{__VA_ARGS__};                                          \
    static bool Read(const Json& j, E& out, ReadContext& ctx, const char* what) {            \
      return UiEnumCodec<E, NAMES.size()>::Read(j, out, ctx, what, NAMES);                   \
    }                                                                                        \
    static Json Write(E value) { return UiEnumCodec<E, NAMES.size()>::Write(value, NAMES); } \
  };

}  // namespace engine
