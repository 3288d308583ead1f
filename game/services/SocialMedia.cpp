/*
 * Calls the Android plug-in by method name: Init runs in the constructor, so it precedes a share,
 * and Clicked passes the built-in picture to ShareMe.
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
  ShareMe(SharePicture::Base64());
}

}  // namespace game
