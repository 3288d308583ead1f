#pragma once
// Stand-in of the studio's Android plug-in: a handle to one of its Java classes and the class's
// static methods. The only class is com.zq.kvx.sdk.KVX_SDK:
//   "Init"    (no arguments) prepares sharing;
//   "ShareMe" (the picture as base64 text, a message) shares a JPEG picture. On this machine the
//             picture is decoded and saved under shared/ in the data directory, and the path logged.
// Every call is recorded (pictures by their size, not their bytes), whichever handle made it.
#include <cstddef>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/RecordedCalls.hpp"

namespace engine {

class AndroidPlugin {
 public:
  static constexpr const char* KVX_SDK_CLASS = "com.zq.kvx.sdk.KVX_SDK";
  static constexpr std::size_t MAX_PICTURE_TEXT = 16 * 1024 * 1024;

  explicit AndroidPlugin(std::string className);

  // Calls a static method of the class; false when the plug-in has no such method or the call
  // failed (the reason is logged).
  bool CallStatic(const std::string& method, const std::vector<std::string>& args) const;

  // The bytes of base64 text (standard alphabet, padding optional, white space ignored), or
  // nothing when the text is not base64.
  static std::optional<std::string> DecodeBase64(std::string_view text);

  static const std::deque<RecordedCall>& Calls() { return Recorded().Calls(); }
  static nlohmann::ordered_json CallsJson() { return Recorded().ToJson(); }
  static void ClearCalls() { Recorded().Clear(); }

 private:
  static RecordedCalls& Recorded();
  // Saves the picture; its path, or nothing with the reason logged.
  static std::optional<std::filesystem::path> SavePicture(const std::string& base64);

  std::string className_;
};

}  // namespace engine
