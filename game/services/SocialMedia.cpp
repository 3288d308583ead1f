/*
 * Passes pictures to the Android plug-in as base64 text; both ways of sharing end in ShareMe.
 */
#include "game/services/SocialMedia.hpp"

#include "game/services/SharePicture.hpp"

namespace game {

SocialMedia::SocialMedia() : pluginClass(engine::AndroidPlugin::KVX_SDK_CLASS) {
  pluginClass.CallStatic("Init", {});
}

void SocialMedia::ShareMe(const std::string& base64Img) {
  pluginClass.CallStatic("ShareMe", {base64Img, ""});
}

void SocialMedia::Clicked() {
  // Before "::" only types and namespaces are looked up, so this names the class SharePicture, not
  // the method.
  ShareMe(SharePicture::Base64());
}

void SocialMedia::SharePicture(const std::vector<std::uint8_t>& picture) {
  ShareMe(Base64(picture));
}

std::string SocialMedia::Base64(const std::vector<std::uint8_t>& bytes) {
  static const char* ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // Bytes past the end count as zero; the '=' signs below mark them as absent.
    const std::uint32_t n = (std::uint32_t{bytes[i]} << 16) | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                            (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    out += ALPHABET[(n >> 18) & 63];
    out += ALPHABET[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? ALPHABET[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? ALPHABET[n & 63] : '=';
  }
  return out;
}

}  // namespace game
