/*
 * Turns one list of member names into JSON reading, JSON writing and run-time field tables.
 * ENGINE_REFLECT generates a static Reflect that shows a visitor each member's name and pointer;
 * the visitor takes the member's type from the pointer and picks the matching Codec at compile
 * time. Codecs nest, so vectors and records read their elements through the codecs of those
 * elements, and failures are gathered as messages in the ReadContext. TypeRegistry stores the same
 * fields behind std::function, for callers that know a component only by name or base class.
 */
#pragma once
// Reflection of component and record fields, declared once next to the class:
//
//   struct UserData {
//     bool sound = true;
//     int stage = 1;
//     ENGINE_REFLECT(UserData, sound, stage)
//   };
//
// The same declaration serves templates (setting component fields), JSON records (member names
// and order exactly as declared) and the state dump.
#include <cmath>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/assets/Json.hpp"
#include "engine/assets/Resources.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Ref.hpp"

// --- declaration macros -------------------------------------------------------------------------
#define ENGINE_R_EXPAND(x) x
// The chain ends here. The member's C++ name becomes its JSON key through #a, so renaming a
// reflected member changes the format of stored data.
#define ENGINE_R_F1(T, a) v(#a, &T::a);
// Visits the first member and hands the rest to the macro one lower, which keeps the declared
// order. ENGINE_R_EXPAND forces another scan, needed by preprocessors that pass __VA_ARGS__ on as
// a single argument.
#define ENGINE_R_F2(T, a, ...) \
  v(#a, &T::a);                \
  ENGINE_R_EXPAND(ENGINE_R_F1(T, __VA_ARGS__))
#define ENGINE_R_F3(T, a, ...) \
  v(#a, &T::a);                \
  ENGINE_R_EXPAND(ENGINE_R_F2(T, __VA_ARGS__))
#define ENGINE_R_F4(T, a, ...) \
  v(#a, &T::a);                \
  ENGINE_R_EXPAND(ENGINE_R_F3(T, __VA_ARGS__))
#define ENGINE_R_F5(T, a, ...) \
  v(#a, &T::a);                \
  ENGINE_R_EXPAND(ENGINE_R_F4(T, __VA_ARGS__))
#define ENGINE_R_F6(T, a, ...) \
  v(#a, &T::a);                \
  ENGINE_R_EXPAND(ENGINE_R_F5(T, __VA_ARGS__))
#define ENGINE_R_F7(T, a, ...) \
  v(#a, &T::a);                \
  ENGINE_R_EXPAND(ENGINE_R_F6(T, __VA_ARGS__))
#define ENGINE_R_F8(T, a, ...) \
  v(#a, &T::a);                \
  ENGINE_R_EXPAND(ENGINE_R_F7(T, __VA_ARGS__))
#define ENGINE_R_F9(T, a, ...) \
  v(#a, &T::a);                \
  ENGINE_R_EXPAND(ENGINE_R_F8(T, __VA_ARGS__))
#define ENGINE_R_F10(T, a, ...) \
  v(#a, &T::a);                 \
  ENGINE_R_EXPAND(ENGINE_R_F9(T, __VA_ARGS__))
#define ENGINE_R_F11(T, a, ...) \
  v(#a, &T::a);                 \
  ENGINE_R_EXPAND(ENGINE_R_F10(T, __VA_ARGS__))
#define ENGINE_R_F12(T, a, ...) \
  v(#a, &T::a);                 \
  ENGINE_R_EXPAND(ENGINE_R_F11(T, __VA_ARGS__))
#define ENGINE_R_F13(T, a, ...) \
  v(#a, &T::a);                 \
  ENGINE_R_EXPAND(ENGINE_R_F12(T, __VA_ARGS__))
#define ENGINE_R_F14(T, a, ...) \
  v(#a, &T::a);                 \
  ENGINE_R_EXPAND(ENGINE_R_F13(T, __VA_ARGS__))
#define ENGINE_R_F15(T, a, ...) \
  v(#a, &T::a);                 \
  ENGINE_R_EXPAND(ENGINE_R_F14(T, __VA_ARGS__))
#define ENGINE_R_F16(T, a, ...) \
  v(#a, &T::a);                 \
  ENGINE_R_EXPAND(ENGINE_R_F15(T, __VA_ARGS__))
#define ENGINE_R_F17(T, a, ...) \
  v(#a, &T::a);                 \
  ENGINE_R_EXPAND(ENGINE_R_F16(T, __VA_ARGS__))
#define ENGINE_R_F18(T, a, ...) \
  v(#a, &T::a);                 \
  ENGINE_R_EXPAND(ENGINE_R_F17(T, __VA_ARGS__))
#define ENGINE_R_F19(T, a, ...) \
  v(#a, &T::a);                 \
  ENGINE_R_EXPAND(ENGINE_R_F18(T, __VA_ARGS__))
#define ENGINE_R_F20(T, a, ...) \
  v(#a, &T::a);                 \
  ENGINE_R_EXPAND(ENGINE_R_F19(T, __VA_ARGS__))
#define ENGINE_R_F21(T, a, ...) \
  v(#a, &T::a);                 \
  ENGINE_R_EXPAND(ENGINE_R_F20(T, __VA_ARGS__))
#define ENGINE_R_F22(T, a, ...) \
  v(#a, &T::a);                 \
  ENGINE_R_EXPAND(ENGINE_R_F21(T, __VA_ARGS__))
#define ENGINE_R_F23(T, a, ...) \
  v(#a, &T::a);                 \
  ENGINE_R_EXPAND(ENGINE_R_F22(T, __VA_ARGS__))
#define ENGINE_R_F24(T, a, ...) \
  v(#a, &T::a);                 \
  ENGINE_R_EXPAND(ENGINE_R_F23(T, __VA_ARGS__))
#define ENGINE_R_F25(T, a, ...) \
  v(#a, &T::a);                 \
  ENGINE_R_EXPAND(ENGINE_R_F24(T, __VA_ARGS__))
#define ENGINE_R_F26(T, a, ...) \
  v(#a, &T::a);                 \
  ENGINE_R_EXPAND(ENGINE_R_F25(T, __VA_ARGS__))
#define ENGINE_R_F27(T, a, ...) \
  v(#a, &T::a);                 \
  ENGINE_R_EXPAND(ENGINE_R_F26(T, __VA_ARGS__))
#define ENGINE_R_F28(T, a, ...) \
  v(#a, &T::a);                 \
  ENGINE_R_EXPAND(ENGINE_R_F27(T, __VA_ARGS__))
#define ENGINE_R_F29(T, a, ...) \
  v(#a, &T::a);                 \
  ENGINE_R_EXPAND(ENGINE_R_F28(T, __VA_ARGS__))
#define ENGINE_R_F30(T, a, ...) \
  v(#a, &T::a);                 \
  ENGINE_R_EXPAND(ENGINE_R_F29(T, __VA_ARGS__))
#define ENGINE_R_F31(T, a, ...) \
  v(#a, &T::a);                 \
  ENGINE_R_EXPAND(ENGINE_R_F30(T, __VA_ARGS__))
#define ENGINE_R_F32(T, a, ...) \
  v(#a, &T::a);                 \
  ENGINE_R_EXPAND(ENGINE_R_F31(T, __VA_ARGS__))
#define ENGINE_R_F33(T, a, ...) \
  v(#a, &T::a);                 \
  ENGINE_R_EXPAND(ENGINE_R_F32(T, __VA_ARGS__))
#define ENGINE_R_F34(T, a, ...) \
  v(#a, &T::a);                 \
  ENGINE_R_EXPAND(ENGINE_R_F33(T, __VA_ARGS__))
#define ENGINE_R_F35(T, a, ...) \
  v(#a, &T::a);                 \
  ENGINE_R_EXPAND(ENGINE_R_F34(T, __VA_ARGS__))
#define ENGINE_R_F36(T, a, ...) \
  v(#a, &T::a);                 \
  ENGINE_R_EXPAND(ENGINE_R_F35(T, __VA_ARGS__))
#define ENGINE_R_F37(T, a, ...) \
  v(#a, &T::a);                 \
  ENGINE_R_EXPAND(ENGINE_R_F36(T, __VA_ARGS__))
#define ENGINE_R_F38(T, a, ...) \
  v(#a, &T::a);                 \
  ENGINE_R_EXPAND(ENGINE_R_F37(T, __VA_ARGS__))
#define ENGINE_R_F39(T, a, ...) \
  v(#a, &T::a);                 \
  ENGINE_R_EXPAND(ENGINE_R_F38(T, __VA_ARGS__))
#define ENGINE_R_F40(T, a, ...) \
  v(#a, &T::a);                 \
  ENGINE_R_EXPAND(ENGINE_R_F39(T, __VA_ARGS__))
// Yields its 41st argument. The field names come first and push the list of macros to the right:
// with 3 fields, argument 41 is the 38th macro of the list, ENGINE_R_F3.
#define ENGINE_R_PICK(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, \
                      _20, _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, _33, _34, _35, _36,  \
                      _37, _38, _39, _40, NAME, ...)                                                        \
  NAME
// The macros must be listed from highest to lowest for the pick to match the field count. Going
// beyond 40 fields takes a new ENGINE_R_F macro, a new placeholder in ENGINE_R_PICK and a new
// entry at the head of this list.
#define ENGINE_R_FIELDS(T, ...)                                                                         \
  ENGINE_R_EXPAND(ENGINE_R_PICK(                                                                        \
      __VA_ARGS__, ENGINE_R_F40, ENGINE_R_F39, ENGINE_R_F38, ENGINE_R_F37, ENGINE_R_F36, ENGINE_R_F35,  \
      ENGINE_R_F34, ENGINE_R_F33, ENGINE_R_F32, ENGINE_R_F31, ENGINE_R_F30, ENGINE_R_F29, ENGINE_R_F28, \
      ENGINE_R_F27, ENGINE_R_F26, ENGINE_R_F25, ENGINE_R_F24, ENGINE_R_F23, ENGINE_R_F22, ENGINE_R_F21, \
      ENGINE_R_F20, ENGINE_R_F19, ENGINE_R_F18, ENGINE_R_F17, ENGINE_R_F16, ENGINE_R_F15, ENGINE_R_F14, \
      ENGINE_R_F13, ENGINE_R_F12, ENGINE_R_F11, ENGINE_R_F10, ENGINE_R_F9, ENGINE_R_F8, ENGINE_R_F7,    \
      ENGINE_R_F6, ENGINE_R_F5, ENGINE_R_F4, ENGINE_R_F3, ENGINE_R_F2, ENGINE_R_F1)(T, __VA_ARGS__))

// Declares the reflected fields of a type, in order.
#define ENGINE_REFLECT(T, ...)             \
  template <class ReflectVisitor>          \
  static void Reflect(ReflectVisitor& v) { \
    ENGINE_R_FIELDS(T, __VA_ARGS__)        \
  }
// The same for a type whose base declares fields of its own (the base's come first).
#define ENGINE_REFLECT_DERIVED(T, Base, ...) \
  template <class ReflectVisitor>            \
  static void Reflect(ReflectVisitor& v) {   \
    Base::Reflect(v);                        \
    ENGINE_R_FIELDS(T, __VA_ARGS__)          \
  }
// A type with no fields of its own that keeps its base's.
#define ENGINE_REFLECT_BASE_ONLY(Base)     \
  template <class ReflectVisitor>          \
  static void Reflect(ReflectVisitor& v) { \
    Base::Reflect(v);                      \
  }

namespace engine {

// What reading a field needs: where references point to, and where errors go.
struct ReadContext {
  std::string source;  // the template or record being read, for messages
  // Both finders may be left empty; the Ref codec tests them before calling, and then finds
  // nothing.
  std::function<Object*(const std::string& id)> findObject;
  std::function<Component*(const std::string& id)> findComponent;
  std::vector<std::string> errors;

  // Collects instead of throwing, so one read can report several problems. With source "menu" an
  // entry looks like "menu: size: expected a number".
  void Error(const std::string& message) {
    errors.push_back(source.empty() ? message : source + ": " + message);
  }
};

struct NullVisitor {
  // Does nothing; it only gives the Reflected concept a visitor type to test Reflect with.
  template <class M, class C>
  void operator()(const char*, M C::*) {}
};
template <class T>
concept Reflected = requires(NullVisitor& v) {
  // Holds for a class that merely inherits Reflect as well; such a class shows its base's fields
  // and none of its own.
  T::template Reflect<NullVisitor>(v);
};

// Left undefined for the general case, so reflecting a member of an unsupported type fails to
// compile instead of being skipped at run time.
template <class T>
struct Codec;

template <class T>
bool ReadValue(const Json& j, T& out, ReadContext& ctx, const char* what) {
  // Deduces T from the argument, so callers need not spell out the codec.
  return Codec<T>::Read(j, out, ctx, what);
}
template <class T>
Json WriteValue(const T& value) {
  return Codec<T>::Write(value);
}

// Numbers keep their value or are refused: a whole number outside the field's type, or a float
// beyond its range, is an error (never a wrapped or undefined conversion).
template <class T>
requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) struct Codec<T> {
  static bool Read(const Json& j, T& out, ReadContext& ctx, const char* what) {
    if (!j.is_number()) {
      ctx.Error(std::string(what) + ": expected a number");
      return false;
    }
    if constexpr (std::is_integral_v<T>) {
      using Limits = std::numeric_limits<T>;
      // Returns false so that each range check can report and leave in one statement.
      auto outOfRange = [&] {
        ctx.Error(std::string(what) + ": " + j.dump() + " is out of range (" + std::to_string(Limits::min()) +
                  " to " + std::to_string(Limits::max()) + ")");
        return false;
      };
      // A whole number written as a float is accepted: 3.0 reads as 3, while 2.5 is refused.
      if (j.is_number_float()) {
        double d = j.get<double>();
        if (!std::isfinite(d) || d != std::floor(d)) {
          ctx.Error(std::string(what) + ": expected a whole number");
          return false;
        }
        // The type holds [-2^digits, 2^digits) (from 0 when unsigned); powers of two are exact doubles.
        const double end = std::ldexp(1.0, Limits::digits);
        // Compares with the power of two because the maximum of a 64-bit type has no exact double.
        // For a 32-bit int the end is 2147483648, so 2147483647.0 passes and 2147483648.0 does
        // not.
        if (d >= end || d < (Limits::is_signed ? -end : 0.0)) return outOfRange();
        out = static_cast<T>(d);
        return true;
      }
      // The parser stores non-negative whole numbers as unsigned, so values above the signed
      // 64-bit maximum arrive here intact. For an 8-bit unsigned field 255 passes and 300 is
      // refused.
      if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(Limits::max())) return outOfRange();
        out = static_cast<T>(u);
        return true;
      }
      auto i = j.get<std::int64_t>();
      // The sign is tested first so that a negative number is never converted to unsigned, where
      // it would look huge. An unsigned field refuses -1 before the minimum is even compared.
      if (i < 0 ? (!Limits::is_signed || i < static_cast<std::int64_t>(Limits::min()))
                : static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(Limits::max()))
        return outOfRange();
      out = static_cast<T>(i);
      return true;
    } else {
      double d = j.get<double>();
      // Checked as a double before narrowing, since converting a value beyond the float range is
      // undefined: 1e39 is refused here for a float.
      if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) {
        ctx.Error(std::string(what) + ": not a finite number within range");
        return false;
      }
      out = static_cast<T>(d);
      return true;
    }
  }
  static Json Write(const T& v) { return v; }
};

template <>
struct Codec<bool> {
  static bool Read(const Json& j, bool& out, ReadContext& ctx, const char* what) {
    // Strict: 0, 1 and "true" are refused, not converted.
    if (!j.is_boolean()) {
      ctx.Error(std::string(what) + ": expected true or false");
      return false;
    }
    out = j.get<bool>();
    return true;
  }
  static Json Write(bool v) { return v; }
};

template <>
struct Codec<std::string> {
  static bool Read(const Json& j, std::string& out, ReadContext& ctx, const char* what) {
    if (!j.is_string()) {
      ctx.Error(std::string(what) + ": expected a string");
      return false;
    }
    out = j.get<std::string>();
    return true;
  }
  static Json Write(const std::string& v) { return v; }
};

template <class T>
requires std::is_enum_v<T>
struct Codec<T> {
  static bool Read(const Json& j, T& out, ReadContext& ctx, const char* what) {
    int value = 0;
    // Enums travel as their number, not their name, so renumbering the enumerators changes the
    // meaning of stored data. The int codec supplies the range check and the message.
    if (!Codec<int>::Read(j, value, ctx, what)) return false;
    out = static_cast<T>(value);
    return true;
  }
  static Json Write(const T& v) { return static_cast<int>(v); }
};

// Vectors as arrays of numbers; a four-component vector also reads "#RRGGBB" or "#RRGGBBAA".
template <glm::length_t N>
struct Codec<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  // Defined further down, after the declaration of ReadHexColour, which it calls.
  static bool Read(const Json& j, V& out, ReadContext& ctx, const char* what);
  static Json Write(const V& v) {
    Json a = Json::array();
    for (glm::length_t i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
};
bool ReadHexColour(const std::string& text, glm::vec4& out);

template <glm::length_t N>
bool Codec<glm::vec<N, float, glm::defaultp>>::Read(const Json& j, V& out, ReadContext& ctx,
                                                    const char* what) {
  // Has to be a compile-time branch: ReadHexColour takes a glm::vec4, so the call would not
  // compile for other sizes.
  if constexpr (N == 4) {
    if (j.is_string()) {
      if (ReadHexColour(j.get<std::string>(), out)) return true;
      ctx.Error(std::string(what) + ": expected a colour like \"#ffcc00\"");
      return false;
    }
  }
  if (!j.is_array() || j.size() != N) {
    ctx.Error(std::string(what) + ": expected an array of " + std::to_string(N) + " numbers");
    return false;
  }
  // Filled on the side, so a bad component leaves `out` as it was instead of half overwritten.
  V v;
  for (glm::length_t i = 0; i < N; ++i)
    if (!Codec<float>::Read(j[static_cast<std::size_t>(i)], v[i], ctx, what)) return false;
  out = v;
  return true;
}

// Rotations: three numbers are Euler angles in degrees, four a quaternion (x, y, z, w).
template <>
struct Codec<glm::quat> {
  static bool Read(const Json& j, glm::quat& out, ReadContext& ctx, const char* what);
  static Json Write(const glm::quat& q);
};

template <class T>
struct Codec<std::vector<T>> {
  // All or nothing: one unreadable element refuses the whole array and `out` keeps its old
  // contents. An empty array is valid and empties it.
  static bool Read(const Json& j, std::vector<T>& out, ReadContext& ctx, const char* what) {
    if (!j.is_array()) {
      ctx.Error(std::string(what) + ": expected an array");
      return false;
    }
    std::vector<T> items;
    items.reserve(j.size());
    for (const auto& element : j) {
      // Starts from the type's defaults, so a record element may omit members: {"time": 0.5} in a
      // list of CurveKey gives value 1.
      T item{};
      if (!Codec<T>::Read(element, item, ctx, what)) return false;
      items.push_back(std::move(item));
    }
    out = std::move(items);
    return true;
  }
  static Json Write(const std::vector<T>& v) {
    Json a = Json::array();
    for (const auto& item : v) a.push_back(Codec<T>::Write(item));
    return a;
  }
};

// A reference within the template or scene: "#id" names an object or a component; null clears it.
template <class T>
struct Codec<Ref<T>> {
  static bool Read(const Json& j, Ref<T>& out, ReadContext& ctx, const char* what) {
    if (j.is_null()) {
      out = nullptr;
      return true;
    }
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // An empty string fails it too.
    if (!j.is_string() || j.get_ref<const std::string&>().rfind('#', 0) != 0) {
      ctx.Error(std::string(what) + ": expected a reference like \"#id\"");
      return false;
    }
    std::string id = j.get<std::string>().substr(1);
    T* found = nullptr;
    if constexpr (std::is_same_v<T, Object>) {
      // Without a finder, as in FromJson, every reference except null ends in the error below.
      found = ctx.findObject ? ctx.findObject(id) : nullptr;
    } else {
      Component* c = ctx.findComponent ? ctx.findComponent(id) : nullptr;
      // Gives null both when no component has the id and when it is of another type; `c` tells the
      // two apart below.
      found = dynamic_cast<T*>(c);
      // The id is tried as an object's only if no component bears it. A component of the wrong
      // type is therefore an error, not a reason to search the object of that name.
      if (!found && !c && ctx.findObject)
        if (Object* o = ctx.findObject(id)) found = o->GetComponent<T>();
    }
    if (!found) {
      ctx.Error(std::string(what) + ": nothing suitable is called \"#" + id + "\"");
      return false;
    }
    out = Ref<T>(found);
    return true;
  }
  // A component is written under its object's name, not an id of its own. Read gets back to it
  // through GetComponent when no component bears that id.
  static Json Write(const Ref<T>& r) {
    if (!r) return nullptr;
    if constexpr (std::is_same_v<T, Object>)
      return "#" + r->name;
    else
      return "#" + r->GetObject()->name;
  }
};

// An asset of the resources store: "@path".
template <class T>
requires std::is_base_of_v<Asset, T>
struct Codec<std::shared_ptr<T>> {
  static bool Read(const Json& j, std::shared_ptr<T>& out, ReadContext& ctx, const char* what) {
    if (j.is_null()) {
      out = nullptr;
      return true;
    }
    // The same prefix test as for references, with '@' marking a path in the resources store.
    if (!j.is_string() || j.get_ref<const std::string&>().rfind('@', 0) != 0) {
      ctx.Error(std::string(what) + ": expected an asset like \"@Sprites/Star\"");
      return false;
    }
    std::string path = j.get<std::string>().substr(1);
    // The load happens during the read, so reading a record or template also brings in the assets
    // it names.
    out = Resources::Load<T>(path);
    if (!out) {
      ctx.Error(std::string(what) + ": no asset at \"" + path + "\"");
      return false;
    }
    return true;
  }
  static Json Write(const std::shared_ptr<T>& a) {
    if (!a) return nullptr;
    // Puts back the '@' that Read strips, so the text can be read again.
    return "@" + a->path;
  }
};

// Records with declared fields, as JSON objects. Members that are missing or unreadable keep
// their current value (so a record read over a default one falls back member by member).
template <Reflected T>
struct Codec<T> {
  struct Reader {
    const Json& j;
    T& obj;
    ReadContext& ctx;
    // Cleared by a failed member but never stops the visit, so the remaining members are still
    // read and their errors reported too.
    bool ok = true;
    // C is deduced apart from T because a pointer to an inherited member has the base class as its
    // type.
    template <class M, class C>
    void operator()(const char* name, M C::*member) {
      // Looks up declared names only, so a JSON member that the type does not declare is ignored
      // without an error.
      auto it = j.find(name);
      if (it == j.end()) return;
      if (!Codec<M>::Read(*it, obj.*member, ctx, name)) ok = false;
    }
  };
  struct Writer {
    const T& obj;
    Json& out;
    template <class M, class C>
    void operator()(const char* name, M C::*member) {
      // Json is the ordered variant, so keys come out in the order in which Reflect visits them.
      out[name] = Codec<M>::Write(obj.*member);
    }
  };
  // Reads straight into `out`, so false does not mean unchanged. For the UserData above, {"sound":
  // false, "stage": "x"} sets sound, leaves stage at its value and returns false.
  static bool Read(const Json& j, T& out, ReadContext& ctx, const char* what) {
    if (!j.is_object()) {
      ctx.Error(std::string(what) + ": expected an object");
      return false;
    }
    Reader reader{j, out, ctx};
    T::Reflect(reader);
    return reader.ok;
  }
  static Json Write(const T& value) {
    Json out = Json::object();
    Writer writer{value, out};
    T::Reflect(writer);
    return out;
  }
};

// Record <-> JSON text, the engine's serialiser for plain records (not indented).
template <class T>
std::string ToJson(const T& record) {
  // Strings in the record must be valid UTF-8; dump throws on others.
  return Codec<T>::Write(record).dump();
}
// Reads the members found in `text` over `record`; false with errors when something was unreadable.
template <class T>
bool FromJson(std::string_view text, T& record, std::vector<std::string>& errors,
              const JsonLimits& limits = {}) {
  std::string error;
  // Text that cannot be parsed, or that breaks a limit, leaves the record untouched; a parsed
  // value that is not an object does so too.
  auto parsed = ParseJson(text, error, limits);
  if (!parsed) {
    errors.push_back(error);
    return false;
  }
  // Has no source, so messages begin with the member's name, and no finders, so Ref members can
  // only be read as null.
  ReadContext ctx;
  bool ok = Codec<T>::Read(*parsed, record, ctx, "record");
  // Appends, so messages already in the caller's list stay.
  errors.insert(errors.end(), ctx.errors.begin(), ctx.errors.end());
  return ok;
}

// --- component type registry --------------------------------------------------------------------

struct FieldInfo {
  std::string name;
  // Both functions take the base class and cast down without a check. Pass only a component of the
  // type this field was collected from.
  std::function<bool(Component&, const Json&, ReadContext&)> read;
  std::function<Json(const Component&)> write;
};

struct ComponentType {
  std::string name;
  // Matches a live component to its entry, while `name` serves lookups from text.
  std::type_index type;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  // Null when the type has no field of that name; otherwise a pointer into `fields`, valid as long
  // as this entry stays in place.
  const FieldInfo* Field(const std::string& fieldName) const;
};

// Handles an extra key of a template object (the widget toolkit registers "rect").
using ObjectKeyHandler = std::function<void(Object&, const Json&, ReadContext&)>;

// Maps names to component types and to handlers of extra object keys. Register builds a type's
// entry, field accessors included, and Add files it; after that, Find, ObjectKey and Dump work
// without knowing the C++ type.
class TypeRegistry {
 public:
  static TypeRegistry& Get();

  template <class T>
  void Register(const std::string& name) {
    // T needs a default constructor, since a component is created first and its fields are read
    // over it afterwards. A type without Reflect is still registered, with no fields.
    ComponentType type{name, std::type_index(typeid(T)), [] { return std::make_unique<T>(); }, {}};
    if constexpr (Reflected<T>) {
      // Writes into type.fields by reference, so it has to run before `type` is moved into Add.
      FieldCollector<T> collector{type.fields};
      T::Reflect(collector);
    }
    Add(std::move(type));
  }
  // As with types, a second handler for the same key replaces the first.
  void AddObjectKey(const std::string& key, ObjectKeyHandler handler);

  const ComponentType* Find(const std::string& name) const;
  const ComponentType* Find(const Component& component) const;
  const ObjectKeyHandler* ObjectKey(const std::string& key) const;
  // The reflected fields of a component as a JSON object (for the state dump).
  Json Dump(const Component& component) const;

 private:
  template <class T>
  struct FieldCollector {
    std::vector<FieldInfo>& fields;
    template <class M, class C>
    void operator()(const char* name, M C::*member) {
      // Copied into a string so that the read function owns the name it puts into messages.
      std::string fieldName = name;
      fields.push_back(FieldInfo{
          fieldName,
          [member, fieldName](Component& c, const Json& j, ReadContext& ctx) {
            // The member's type M is known only here; it fixes the codec now, and FieldInfo hides
            // it from then on.
            return Codec<M>::Read(j, static_cast<T&>(c).*member, ctx, fieldName.c_str());
          },
          [member](const Component& c) { return Codec<M>::Write(static_cast<const T&>(c).*member); }});
    }
  };
  void Add(ComponentType type);
  // Find returns pointers into this vector. Adding a type may move its elements, so finish
  // registering before keeping any such pointer.
  std::vector<ComponentType> types_;
  // The same holds for pointers from ObjectKey.
  std::vector<std::pair<std::string, ObjectKeyHandler>> objectKeys_;
};

}  // namespace engine
