/*
 * Checks how service types are looked up in a module, either by attribute, which gives a sequence
 * of entries, or by full class name, which gives one entry or null. The attribute lookup does its
 * work only when iteration begins, so an unknown module is reported by begin() and not by the call
 * that makes the sequence. Results are compared by simple name and in order.
 */
#include "game/servicekit/Core/Utils.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/servicekit/Core/InjectServiceAttribute.hpp"
#include "game/servicekit/Core/StartupServiceAttribute.hpp"
#include "game/servicekit/GameModule.hpp"

namespace {

using namespace Velimoro::PylonKit;
using Strings = std::vector<std::string>;

// Walks the sequence once and keeps its order. An unknown module would therefore throw from this
// loop.
template <class A>
Strings Found(std::string_view module) {
  Strings names;
  for (const Core::TypeEntry* type : Core::Utils::FindTypesWithAttribute<A>(module))
    names.push_back(type->name);
  return names;
}

TEST(UtilsTest, FindsTypesWithAnAttributeInDeclarationOrder) {
  EXPECT_EQ(Found<Core::InjectServiceAttribute>(GAME_MODULE_NAME),
            (Strings{"IronsourceBanner", "IronSourceInterstitial", "IronSourceRewardedVideo",
                     "IronSourceService", "DoOnMainThread", "ConfigurationService", "AppsflyerAndroidService",
                     "AppsflyerWindowsService", "AppsflyerMacService", "AppsflyerIosService"}));
  // The start-up types keep the relative order of the list above, with the entries that lack this
  // attribute left out.
  EXPECT_EQ(Found<Core::StartupServiceAttribute>(GAME_MODULE_NAME),
            (Strings{"IronSourceService", "AppsflyerAndroidService", "AppsflyerWindowsService",
                     "AppsflyerMacService", "AppsflyerIosService"}));
}

TEST(UtilsTest, DiscoveryIsLazyAndRepeatable) {
  auto missing = Core::Utils::FindTypesWithAttribute<Core::InjectServiceAttribute>("NoSuchModule");
  EXPECT_THROW(missing.begin(), std::runtime_error);
  // Module names are matched with case, so a lower-case spelling counts as unknown.
  auto wrongCase = Core::Utils::FindTypesWithAttribute<Core::InjectServiceAttribute>("scrapbeat");
  EXPECT_THROW(wrongCase.begin(), std::runtime_error);

  // One sequence object is walked twice; the second walk must start again from the first type.
  auto sequence = Core::Utils::FindTypesWithAttribute<Core::StartupServiceAttribute>(GAME_MODULE_NAME);
  Strings first, second;
  for (const auto* type : sequence) first.push_back(type->name);
  for (const auto* type : sequence) second.push_back(type->name);
  EXPECT_EQ(first, second);
}

TEST(UtilsTest, FindClassByName) {
  struct Case {
    std::string_view module;
    std::string_view name;
    const char* found;  // simple name, or null
  };
  // An empty module name still finds a class by its full name, and a module may be given by its
  // short or full name. A wrong module gives null even for a class that exists elsewhere.
  const Case cases[] = {
      {"", "Velimoro.PylonKit.Core.DoOnMainThread", "DoOnMainThread"},
      {GAME_MODULE_NAME, "Velimoro.PylonKit.Appsflyer.AppsflyerService", "AppsflyerService"},
      {GAME_MODULE_FULL_NAME, "Velimoro.PylonKit.Ironsrc.IronSourceService", "IronSourceService"},
      {GAME_MODULE_NAME, "DoOnMainThread", nullptr},  // the full name is needed
      {"OtherModule", "Velimoro.PylonKit.Core.DoOnMainThread", nullptr},
      {"", "Velimoro.PylonKit.Core.Nothing", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.module) + " / " + std::string(c.name));
    const Core::TypeEntry* type = Core::Utils::FindClass(c.module, c.name);
    if (c.found) {
      ASSERT_NE(type, nullptr);
      EXPECT_EQ(type->name, c.found);
    } else {
      EXPECT_EQ(type, nullptr);
    }
  }
}

}  // namespace
