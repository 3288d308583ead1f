#pragma once
// One promoted app of the cross-promotion server's reply, under the server's own member names.
#include <string>

#include "engine/assets/Reflect.hpp"

namespace game {

class B_App {
 public:
  std::string VideoURL;  // the address of the promotional video

  int AppPlatform() const { return Platform; }
  void AppPlatform(int value) { Platform = value; }
  const std::string& AppPackage() const { return Package; }
  void AppPackage(std::string value) { Package = std::move(value); }
  const std::string& AppTitle() const { return Title; }
  void AppTitle(std::string value) { Title = std::move(value); }
  const std::string& AppDescription() const { return Description; }
  void AppDescription(std::string value) { Description = std::move(value); }
  const std::string& AppURL() const { return URL; }
  void AppURL(std::string value) { URL = std::move(value); }

  ENGINE_REFLECT(B_App, Platform, Package, Title, Description, URL, VideoURL)

 private:
  int Platform = 0;
  std::string Package;
  std::string Title;
  std::string Description;  // nothing shows it
  std::string URL;          // opened when the video panel is clicked
};

}  // namespace game
