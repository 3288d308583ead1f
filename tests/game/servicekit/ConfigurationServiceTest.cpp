/*
 * Checks how a service type leads to its configuration asset and what comes back when that fails.
 * The loader is used on its own, without a bootstrap, since the fixture's resource root is all it
 * needs; the service type selects the asset and the second type argument is what it is read into.
 * Failures give null in each case, but an error is logged only when the type does name an asset.
 */
#include "game/servicekit/Core/Configuration/ConfigurationService.hpp"

#include <gtest/gtest.h>

#include "KitFixture.hpp"
#include "game/servicekit/Appsflyer/AppsflyerConfiguration.hpp"
#include "game/servicekit/Appsflyer/AppsflyerWindowsService.hpp"
#include "game/servicekit/Core/DoOnMainThread.hpp"
#include "game/servicekit/Ironsrc/IronSourceConfiguration.hpp"
#include "game/servicekit/Ironsrc/IronSourceService.hpp"

namespace kittest {
namespace {

using Core::Configuration::ConfigurationService;
using Ironsrc::IronSourceConfiguration;
using Ironsrc::IronSourceService;

class ConfigurationServiceTest : public KitFixture {};

TEST_F(ConfigurationServiceTest, LoadsTheAssetTheServiceTypeNames) {
  ConfigurationService loader;
  auto ironsource = loader.GetConfiguration<IronSourceService, IronSourceConfiguration>();
  ASSERT_NE(ironsource, nullptr);
  EXPECT_FALSE(ironsource->appKeyAndroid.empty());
  // The key depends on the platform, and SetUp has selected Android.
  EXPECT_EQ(ironsource->GetKey(), ironsource->appKeyAndroid);
  // A variant carries the configuration of its base.
  auto appsflyer =
      loader.GetConfiguration<Appsflyer::AppsflyerWindowsService, Appsflyer::AppsflyerConfiguration>();
  ASSERT_NE(appsflyer, nullptr);
  EXPECT_FALSE(appsflyer->devKey.empty());
}

TEST_F(ConfigurationServiceTest, MissingOrUnreadableAssetsGiveNone) {
  struct Case {
    const char* what;
    const char* text;  // null: no asset
  };
  // The last three rows fail at different depths: text that does not parse, a number where a
  // string belongs, and an array as the root.
  for (Case c : {Case{"missing", nullptr}, Case{"malformed", R"({"appKeyAndroid": )"},
                 Case{"wrong kind of value", R"({"appKeyAndroid": 12})"}, Case{"not an object", "[1, 2]"}}) {
    SCOPED_TRACE(c.what);
    if (c.text)
      WriteAsset("ironsource", c.text);
    else
      RemoveAsset("ironsource");
    engine::LogCapture log;
    EXPECT_EQ((ConfigurationService().GetConfiguration<IronSourceService, IronSourceConfiguration>()),
              nullptr);
    auto errors = log.Texts(engine::LogLevel::ERROR);
    // Guards the back() call below. Other errors may come first, so just the last one is fixed.
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), "Could not found ironsource asset");
  }
}

TEST_F(ConfigurationServiceTest, ATypeWithoutAConfigurationGivesNoneSilently) {
  // Lines of any level would fail this test, not just errors.
  engine::LogCapture log;
  EXPECT_EQ((ConfigurationService().GetConfiguration<Core::DoOnMainThread, IronSourceConfiguration>()),
            nullptr);
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace kittest
