#pragma once
// Stand-in of the studio's Android plug-in: a handle to one of its Java classes and the class's
// static methods. The only class is com.zq.kvx.sdk.KVX_SDK:
//   "Init"    (no arguments) prepares sharing;
//   "ShareMe" (the picture as base64 text, a message) shares a JPEG or PNG picture. Where the
//             platform has a sharing device of its own (the browser's share sheet) the picture goes
//             to it; otherwise it is decoded and saved under shared/ in the data directory, and the
//             path logged.
// Every call is recorded (pictures by their size and type, not their bytes), whichever handle made it.
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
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

  // A device that shares pictures on its own terms (the browser's share sheet, else a download):
  // every picture that passes the checks goes to it with its media type ("image/png",
  // "image/jpeg") instead of into a file. An empty function restores the file.
  using ShareDevice = std::function<void(const std::string& bytes, const std::string& type)>;
  static void Device(ShareDevice device) { Device() = std::move(device); }

  static const std::deque<RecordedCall>& Calls() { return Recorded().Calls(); }
  static nlohmann::ordered_json CallsJson() { return Recorded().ToJson(); }
  static void ClearCalls() { Recorded().Clear(); }

 private:
  static RecordedCalls& Recorded();
  static ShareDevice& Device();
  // Checks the picture and hands it to the device or a file, noting the outcome in `params`.
  static bool Share(const std::string& base64, nlohmann::ordered_json& params);
  // Saves the decoded picture under its type's extension; its path, or nothing with the reason logged.
  static std::optional<std::filesystem::path> SavePicture(const std::string& bytes, const char* extension);

  std::string className_;
};

}  // namespace engine
