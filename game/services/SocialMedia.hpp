#pragma once
// Shares a picture through the studio's Android plug-in (class com.zq.kvx.sdk.KVX_SDK), which it
// initialises on construction. Clicked shares the picture built into the game; SharePicture shares
// a picture the game made (the player's page).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/AndroidPlugin.hpp"

namespace game {

class SocialMedia {
 public:
  SocialMedia();

  std::optional<engine::AndroidPlugin> ajc;  // unused handles
  std::optional<engine::AndroidPlugin> ajo;
  engine::AndroidPlugin pluginClass;

  // Hands a base64 JPEG or PNG to the plug-in's "ShareMe", with an empty message.
  void ShareMe(const std::string& base64Img);
  void Clicked();
  // Shares the bytes of a PNG or JPEG file through ShareMe.
  void SharePicture(const std::vector<std::uint8_t>& picture);

  // Standard base64 with padding.
  static std::string Base64(const std::vector<std::uint8_t>& bytes);
};

}  // namespace game
