/*
 * Carries out static plug-in calls, chosen by class name, method name and argument count, and
 * records each one with its outcome. A picture share decodes base64 text, tells PNG from JPEG by
 * the bytes themselves, then hands the picture to the share device or, without one, writes it to a
 * file. The recorder and the device are function-local statics, so all plug-in objects share them.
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
  // The cast keeps the index in 0..255 where char is signed; DecodeBase64 looks characters up the
  // same way.
  for (int i = 0; i < 64; ++i) digits[static_cast<unsigned char>(alphabet[i])] = i;
  return digits;
}();

// Needs both the start and the end marker, so a picture cut short or followed by extra bytes is
// refused. The size test comes first because n - 2 would wrap on shorter input.
bool IsJpeg(const std::string& bytes) {
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  std::size_t n = bytes.size();
  return n >= 4 && at(0) == 0xFF && at(1) == 0xD8 && at(2) == 0xFF && at(n - 2) == 0xFF && at(n - 1) == 0xD9;
}

// The PNG signature, then the IHDR chunk that every PNG file starts with.
bool IsPng(const std::string& bytes) {
  // The signature takes bytes 0 to 7 and the chunk length 8 to 11, which puts the chunk name at 12
  // and the minimum size at 16.
  return bytes.size() >= 16 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 &&
         bytes.compare(12, 4, "IHDR") == 0;
}

struct PictureType {
  const char* media;
  const char* extension;
};

std::optional<PictureType> TypeOf(const std::string& bytes) {
  if (IsPng(bytes)) return PictureType{"image/png", ".png"};
  if (IsJpeg(bytes)) return PictureType{"image/jpeg", ".jpg"};
  return std::nullopt;
}

// Resolves to whole seconds, so two calls can return the same text; SavePicture numbers the file
// names to keep them apart.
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
  static RecordedCalls calls("plugin");
  return calls;
}

// Skips whitespace and accepts text without its padding; empty text gives an empty string, not a
// failure. For "TWE=" the digits are 19, 22 and 4: after two, 12 bits are held and the top 8 give
// 77 ('M'); the third makes 10 bits and gives 97 ('a'), and the 2 bits left over are dropped.
std::optional<std::string> AndroidPlugin::DecodeBase64(std::string_view text) {
  std::string out;
  out.reserve(text.size() / 4 * 3);
  unsigned buffer = 0;
  int bits = 0;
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
    // Bits already written shift out of the top harmlessly: at most 12 are pending here, and the
    // mask below cuts off older ones.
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

AndroidPlugin::ShareDevice& AndroidPlugin::Device() {
  static ShareDevice device;
  return device;
}

std::optional<std::filesystem::path> AndroidPlugin::SavePicture(const std::string& bytes,
                                                                const char* extension) {
  std::filesystem::path folder = std::filesystem::path(Application::DataPath()) / "shared";
  std::error_code code;
  // With an error code this does not throw; a folder that could not be made shows up as the failed
  // write below.
  std::filesystem::create_directories(folder, code);
  std::string stem = "share-" + UtcStamp();
  std::filesystem::path file = folder / (stem + extension);
  // A taken name gets -2, then -3 and so on, so an earlier picture is not overwritten.
  for (int n = 2; std::filesystem::exists(file, code); ++n)
    file = folder / (stem + "-" + std::to_string(n) + extension);
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Flushing before the test brings out errors of buffered data, and a failed open is caught here
  // too.
  if (!out.flush()) {
    Log::Warning("ShareMe: could not write " + file.string() + "; nothing is shared");
    return std::nullopt;
  }
  Log::Info("ShareMe: the shared picture is saved as " + file.string());
  return file;
}

bool AndroidPlugin::Share(const std::string& base64, nlohmann::ordered_json& params) {
  // Both keys are set before any early return, so the record of a refused share still has them, as
  // null.
  params["type"] = nullptr;
  params["file"] = nullptr;
  // Checked on the encoded text, before decoding allocates anything for it.
  if (base64.size() > MAX_PICTURE_TEXT) {
    Log::Warning("ShareMe: the picture is larger than the plug-in accepts; nothing is shared");
    return false;
  }
  std::optional<std::string> bytes = DecodeBase64(base64);
  std::optional<PictureType> type = bytes ? TypeOf(*bytes) : std::nullopt;
  if (!type) {
    Log::Warning("ShareMe: the picture is not a base64 JPEG or PNG; nothing is shared");
    return false;
  }
  params["type"] = type->media;
  if (Device()) {
    Device()(*bytes, type->media);
    params["device"] = true;
    return true;
  }
  std::optional<std::filesystem::path> file = SavePicture(*bytes, type->extension);
  if (file) params["file"] = file->string();
  return file.has_value();
}

bool AndroidPlugin::CallStatic(const std::string& method, const std::vector<std::string>& args) const {
  nlohmann::ordered_json params{{"class", className_}};
  bool kvx = className_ == KVX_SDK_CLASS;
  if (kvx && method == "Init" && args.empty()) {
    Recorded().Record("Init", params);
    return true;
  }
  if (kvx && method == "ShareMe" && args.size() == 2) {
    params["pictureBase64Length"] = args[0].size();
    params["message"] = args[1];
    bool shared = Share(args[0], params);
    // Recorded after Share, which fills in type, file and device; the picture itself appears only
    // as its text length.
    Recorded().Record("ShareMe", params);
    return shared;
  }
  params["arguments"] = args.size();
  params["found"] = false;
  Recorded().Record(method, params);
  Log::Warning("Android plug-in: no static method " + method + " with " + std::to_string(args.size()) +
               " arguments in " + className_);
  return false;
}

}  // namespace engine
