// The cross-promotion reply: any body parses without a fault; every app kept is another game's
// with links that may be opened, and the list as cached reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/platform/UrlPolicy.hpp"
#include "game/services/SDKController.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string own = "com.scrapbeat.diary";
  auto apps = game::SDKController::ParseReply(std::string(reinterpret_cast<const char*>(data), size), own);
  if (!apps) return 0;
  for (const auto& app : apps->apps)
    if (app.AppPackage().empty() || game::SDKController::IsOwnPackage(app.AppPackage(), own) ||
        !engine::UrlPolicy::CheckLink(app.AppURL()).allowed ||
        !engine::UrlPolicy::CheckLink(app.VideoURL).allowed)
      std::abort();
  auto cached = game::SDKController::ParseApps(engine::ToJson(*apps), own, "fuzz cache");
  if (!cached || engine::ToJson(*cached) != engine::ToJson(*apps)) std::abort();
  return 0;
}
