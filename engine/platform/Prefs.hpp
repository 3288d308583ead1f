#pragma once
// Static access to the application's preferences store. The application opens its store and hands
// it over with Use(); until then (and in tests that need no files) calls go to a memory-only store.
#include <string>
#include <string_view>

#include "engine/platform/PrefsStore.hpp"

namespace engine {

class Prefs {
 public:
  // Routes every call to `store`, which must outlive its use; nullptr returns to the memory store.
  static void Use(PrefsStore* store);
  static PrefsStore& Store();

  static std::string GetString(std::string_view key, std::string_view fallback = {}) {
    return Store().GetString(key, fallback);
  }
  static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
  static int GetInt(std::string_view key, int fallback = 0) { return Store().GetInt(key, fallback); }
  static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
  static float GetFloat(std::string_view key, float fallback = 0.0f) {
    return Store().GetFloat(key, fallback);
  }
  static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
  static bool HasKey(std::string_view key) { return Store().HasKey(key); }
  static bool HoldsString(std::string_view key) { return Store().HoldsString(key); }
  static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
  static void DeleteAll() { Store().DeleteAll(); }
  static bool Save() { return Store().Save(); }
  static bool Flush() { return Store().Flush(); }
};

}  // namespace engine
