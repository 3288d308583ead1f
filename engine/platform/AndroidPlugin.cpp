/*
 * Answers static plug-in calls inside the engine and records each one with its parameters.
 * CallStatic knows two methods of one class: Init, which is just recorded, and ShareMe, which
 * passes its first argument through size check, base64 decoding and JPEG check to a file in the
 * "shared" folder under the data path. Other calls are recorded as not found and return false.
 */
#include "engine/platform/AndroidPlugin.hpp"

#include <array>
#include <chrono>
#include <ctime>
#include <fstream>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"

namespace engine {
namespace {

// Base64 digit values; -1 for characters outside the alphabet.
constexpr std::array<int, 256> DIGITS = [] {
  std::array<int, 256> digits{};
  digits.fill(-1);
  const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (int i = 0; i < 64; ++i) digits[static_cast<unsigned char>(alphabet[i])] = i;
  return digits;
}();

bool IsJpeg(const std::string& bytes) {
  // Through unsigned char, because a plain char may be signed and would then never equal 0xFF.
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  std::size_t n = bytes.size();
  // Looks only at the start and end markers, not at the image data between them. The length test
  // comes first so that n - 2 cannot wrap around.
  return n >= 4 && at(0) == 0xFF && at(1) == 0xD8 && at(2) == 0xFF && at(n - 2) == 0xFF && at(n - 1) == 0xD9;
}

std::string UtcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

}  // namespace

AndroidPlugin::AndroidPlugin(std::string className) : className_(std::move(className)) {}

RecordedCalls& AndroidPlugin::Recorded() {
  // One recorder serves all instances and is created on first use.
  static RecordedCalls calls("plugin");
  return calls;
}

std::optional<std::string> AndroidPlugin::DecodeBase64(std::string_view text) {
  std::string out;
  out.reserve(text.size() / 4 * 3);
  unsigned buffer = 0;
  int bits = 0;
  // Digits and padding are counted apart for the final check. Padding may be missing, but when
  // present it must complete a group of four: "TQ" and "TQ==" pass, "TQ=" does not.
  std::size_t digits = 0;
  std::size_t padding = 0;
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    if (c == '=') {
      ++padding;
      continue;
    }
    int value = DIGITS[static_cast<unsigned char>(c)];
    if (value < 0 || padding > 0) return std::nullopt;  // a stray character, or data after padding
    // Older bits run off the top of the unsigned value harmlessly, as only the newest ones are
    // read. Digits 19 and 22 make 1238 with 12 bits; shifting right by 4 yields the byte 77 and
    // leaves 4 bits waiting.
    buffer = (buffer << 6) | static_cast<unsigned>(value);
    bits += 6;
    ++digits;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((buffer >> bits) & 0xFFu));
    }
  }
  // A last group of one digit cannot hold a byte; padding completes a group of four at most.
  if (digits % 4 == 1 || padding > 2 || (padding > 0 && (digits + padding) % 4 != 0)) return std::nullopt;
  return out;
}

std::optional<std::filesystem::path> AndroidPlugin::SavePicture(const std::string& base64) {
  // Checked on the text, before any memory is spent on decoding.
  if (base64.size() > MAX_PICTURE_TEXT) {
    Log::Warning("ShareMe: the picture is larger than the plug-in accepts; nothing is shared");
    return std::nullopt;
  }
  auto bytes = DecodeBase64(base64);
  if (!bytes || !IsJpeg(*bytes)) {
    Log::Warning("ShareMe: the picture is not a base64 JPEG; nothing is shared");
    return std::nullopt;
  }
  std::filesystem::path folder = std::filesystem::path(Application::DataPath()) / "shared";
  // The error code keeps these filesystem calls from throwing. If the folder cannot be made,
  // opening the file fails and the check after writing reports it.
  std::error_code code;
  std::filesystem::create_directories(folder, code);
  std::string stem = "share-" + UtcStamp();
  std::filesystem::path file = folder / (stem + ".jpg");
  // The stamp counts whole seconds, so a second picture within the same second gets "-2" before
  // the extension.
  for (int n = 2; std::filesystem::exists(file, code); ++n)
    file = folder / (stem + "-" + std::to_string(n) + ".jpg");
  std::ofstream out(file, std::ios::binary);
  out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
  // Flushing pushes buffered bytes out now, so a failed write shows here; a failed open has
  // already put the stream in a failed state.
  if (!out.flush()) {
    Log::Warning("ShareMe: could not write " + file.string() + "; nothing is shared");
    return std::nullopt;
  }
  Log::Info("ShareMe: the shared picture is saved as " + file.string());
  return file;
}

bool AndroidPlugin::CallStatic(const std::string& method, const std::vector<std::string>& args) const {
  nlohmann::ordered_json params{{"class", className_}};
  bool kvx = className_ == KVX_SDK_CLASS;
  if (kvx && method == "Init" && args.empty()) {
    Recorded().Record("Init", params);
    return true;
  }
  if (kvx && method == "ShareMe" && args.size() == 2) {
    auto file = SavePicture(args[0]);
    // Only the length of the picture text is recorded, not the text. The call is recorded even
    // when saving failed, with a null file.
    params["pictureBase64Length"] = args[0].size();
    params["message"] = args[1];
    params["file"] = file ? nlohmann::ordered_json(file->string()) : nlohmann::ordered_json(nullptr);
    Recorded().Record("ShareMe", params);
    return file.has_value();
  }
  params["arguments"] = args.size();
  params["found"] = false;
  Recorded().Record(method, params);
  Log::Warning("Android plug-in: no static method " + method + " with " + std::to_string(args.size()) +
               " arguments in " + className_);
  return false;
}

}  // namespace engine
