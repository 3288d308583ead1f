/*
 * Reads the enable list from the resources store and answers whether a package is on. Every
 * fallback leads to enabled: no asset, unreadable text or no matching entry.
 */
#include "game/servicekit/Core/ServiceConfigurations.hpp"

#include <algorithm>

#include "engine/assets/Resources.hpp"
#include "engine/core/Log.hpp"

namespace Velimoro::PylonKit::Core {

namespace {

char Fold(char c) {
  // Folds ASCII letters only; other bytes must match exactly.
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // Passing both end iterators makes names of different lengths unequal, so "ads" does not match
  // "adsx".
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return Fold(x) == Fold(y); });
}

}  // namespace

bool ServiceConfigurations::IsEnable(std::string_view serviceName) const {
  if (serviceName.empty()) return true;
  // With {"Ads", false} followed by {"ADS", true}, asking for "ads" gives false.
  for (const auto& config : configs)
    if (!config.name.empty() && EqualsIgnoringCase(config.name, serviceName)) return config.enable;
  return true;
}

ServiceConfigurations ServiceConfigurations::Load() {
  ServiceConfigurations list;
  auto asset = engine::Resources::Load<engine::TextAsset>(ASSET_PATH);
  if (!asset) return list;
  std::vector<std::string> errors;
  if (!engine::FromJson(asset->text, list, errors)) {
    std::string reason = errors.empty() ? "unreadable" : errors.front();
    engine::Log::Warning(std::string("The enable list ") + ASSET_PATH + " is unreadable (" + reason +
                         "); every service is enabled");
    // Drops entries that may have been read before the error, so a partial list disables nothing.
    list.configs.clear();
  }
  return list;
}

}  // namespace Velimoro::PylonKit::Core
