#pragma once
// Shares a picture through the studio's Android plug-in (class com.zq.kvx.sdk.KVX_SDK), which it
// initialises on construction. Clicked shares the picture built into the game.
#include <optional>
#include <string>

#include "engine/platform/AndroidPlugin.hpp"

namespace game {

class SocialMedia {
 public:
  SocialMedia();

  std::optional<engine::AndroidPlugin> ajc;  // unused handles
  std::optional<engine::AndroidPlugin> ajo;
  engine::AndroidPlugin pluginClass;

  // Hands a base64 JPEG to the plug-in's "ShareMe", with an empty message.
  void ShareMe(const std::string& base64Img);
  void Clicked();
};

}  // namespace game
