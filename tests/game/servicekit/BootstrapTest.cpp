/*
 * Covers the life of the bootstrap: which services it creates for a platform, how the enable list
 * removes packages, what the first frame starts, and how services are looked up afterwards.
 * Creation fills m_Services at once, while the SDKs are initialised on the first frame, so tests
 * check the registry directly after CreateBootstrap and run Frames(1) before checking the SDKs.
 * Registry order matters throughout, because a lookup by contract gives the earliest match. Table
 * tests rebuild the whole fixture for each row to get a new runtime and new assets.
 */
#include "game/servicekit/Core/Bootstrap.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "KitFixture.hpp"
#include "game/servicekit/Appsflyer/AppsflyerAndroidService.hpp"
#include "game/servicekit/Core/AdUnits/IBannerAds.hpp"
#include "game/servicekit/Core/AdUnits/IInterstitialAds.hpp"
#include "game/servicekit/Core/AdUnits/IVideoAds.hpp"
#include "game/servicekit/Core/DoOnMainThread.hpp"
#include "game/servicekit/Core/IAP/IIAPService.hpp"
#include "game/servicekit/Core/Utils.hpp"
#include "game/servicekit/GameModule.hpp"
#include "game/servicekit/Ironsrc/IronSourceInterstitial.hpp"
#include "game/servicekit/Ironsrc/IronSourceService.hpp"
#include "game/servicekit/Ironsrc/IronsourceBanner.hpp"

namespace kittest {
namespace {

using engine::RuntimePlatform;

// Listed in registry order. The attribution service of the platform, if there is one, comes after
// these six.
const Strings AD_SERVICES{"DoOnMainThread",          "IronsourceBanner",  "IronSourceInterstitial",
                          "IronSourceRewardedVideo", "IronSourceService", "ConfigurationService"};

// Takes the list by value, so the shared constant stays unchanged. A null name adds nothing, which
// is how the desktop row expects no attribution service.
Strings With(Strings names, const char* last) {
  if (last) names.push_back(last);
  return names;
}

class BootstrapTest : public KitFixture {};

TEST_F(BootstrapTest, CreatesTheServicesOfThePlatformInOrder) {
  struct Case {
    RuntimePlatform platform;
    const char* attribution;
  };
  for (Case c :
       {Case{RuntimePlatform::ANDROID, "AppsflyerAndroidService"},
        Case{RuntimePlatform::WINDOWS_EDITOR, "AppsflyerWindowsService"},
        Case{RuntimePlatform::OSX_EDITOR, "AppsflyerMacService"},
        Case{RuntimePlatform::IPHONE, "AppsflyerIosService"}, Case{RuntimePlatform::DESKTOP, nullptr}}) {
    SCOPED_TRACE(engine::Application::PlatformName(c.platform));
    // Each row needs its own runtime and bootstrap, so the fixture is cycled by hand; the
    // framework's final TearDown then belongs to the last row.
    TearDown();
    SetUp();
    // Has to follow SetUp, which selects Android, and precede CreateBootstrap, which picks the
    // services.
    engine::Application::Platform(c.platform);
    // The inject lines are written during creation, so the capture must already be open by then.
    engine::LogCapture log;
    Core::Bootstrap* bootstrap = CreateBootstrap();
    EXPECT_EQ(Core::Bootstrap::Instance(), bootstrap);
    EXPECT_EQ(Names(*bootstrap), With(AD_SERVICES, c.attribution));
    // One information line per component service, none for the plain configuration loader.
    Strings injected;
    // The prefix "Inject " is 7 characters long, so substr(7) turns "Inject DoOnMainThread" into
    // "DoOnMainThread".
    for (const auto& line : log.Texts(engine::LogLevel::INFO))
      if (line.rfind("Inject ", 0) == 0) injected.push_back(line.substr(7));
    Strings components = With(AD_SERVICES, c.attribution);
    // The loader is a plain object and logs no inject line, so it is taken out before the two
    // ordered lists are compared.
    std::erase(components, "ConfigurationService");
    EXPECT_EQ(injected, components);
  }
}

TEST_F(BootstrapTest, ServicesAndTheBootstrapSurviveSceneLoads) {
  // The references turn false once their object is destroyed, which lets the test ask about both
  // objects after the unload without touching freed memory.
  engine::Ref<engine::Object> kept = runtime->CreateObject("Kept");
  engine::Ref<engine::Object> dropped = runtime->CreateObject("Dropped");
  engine::Object* holder = runtime->CreateObject("Bootstrap");
  holder->SetActive(false);  // so that the editor value is in place before creation
  auto* bootstrap = holder->AddComponent<Core::Bootstrap>();
  bootstrap->dontDestroyObjects.push_back(kept);
  holder->SetActive(true);
  // Of the two plain objects, just the one listed in dontDestroyObjects may outlive this call; the
  // bootstrap and the service objects checked below keep themselves.
  runtime->UnloadScene();
  Frames(1);
  EXPECT_TRUE(kept);
  EXPECT_FALSE(dropped);
  EXPECT_EQ(Core::Bootstrap::Instance(), bootstrap);
  EXPECT_NE(runtime->FindObject("IronSourceInterstitial"), nullptr);
  EXPECT_NE(runtime->FindObject("DoOnMainThread"), nullptr);
}

// Packages are on by default: a row turns one off only through a readable entry whose name matches
// regardless of case. Unknown names, nameless entries, and missing or malformed lists leave both
// flags true.
TEST_F(BootstrapTest, TheEnableListSwitchesPackagesOff) {
  struct Case {
    const char* what;
    const char* list;  // null: no asset
    bool adNetwork;
    bool attribution;
  };
  const Case cases[] = {
      {"package name in another case", R"({"configs": [{"name": "zorironsource", "enable": false}]})", false,
       true},
      {"first entry wins (off)",
       R"({"configs": [{"name": "ZorAppsflyers", "enable": false}, {"name": "ZorAppsflyers", "enable": true}]})",
       true, false},
      {"first entry wins (on)",
       R"({"configs": [{"name": "ZORAPPSFLYERS", "enable": true}, {"name": "ZorAppsflyers", "enable": false}]})",
       true, true},
      {"unknown name", R"({"configs": [{"name": "ZorSomething", "enable": false}]})", true, true},
      {"entry without a name", R"({"configs": [{"enable": false}]})", true, true},
      {"missing list", nullptr, true, true},
      {"list without configs", R"({})", true, true},
      {"malformed list", R"({"configs": [{"name": )", true, true},
      {"configs not an array", R"({"configs": {"name": "ZorIronSource", "enable": false}})", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    // SetUp has copied the real list into place, so each row either overwrites it or removes it
    // before the bootstrap is created.
    if (c.list)
      WriteAsset("ServiceConfigurations", c.list);
    else
      RemoveAsset("ServiceConfigurations");
    Core::Bootstrap* bootstrap = CreateBootstrap();
    // A disabled package means its service is not registered at all, so the lookup gives null. The
    // check works without running a frame because the list is applied during creation. SetUp's
    // Android platform is what makes AppsflyerAndroidService the attribution class to ask for.
    EXPECT_EQ(bootstrap->GetRequiredService<Ironsrc::IronSourceService>() != nullptr, c.adNetwork);
    EXPECT_EQ(bootstrap->GetRequiredService<Appsflyer::AppsflyerAndroidService>() != nullptr, c.attribution);
    // Services without a package are never switched off.
    EXPECT_NE(bootstrap->GetRequiredService<Ironsrc::IronSourceInterstitial>(), nullptr);
    EXPECT_NE(bootstrap->GetRequiredService<Ironsrc::IronsourceBanner>(), nullptr);
    EXPECT_TRUE(bootstrap->IsServiceEnable(""));
  }
}

TEST_F(BootstrapTest, StartupRunsTheAdNetworkFirstOnTheFirstFrame) {
  engine::Application::IsDebugBuild(true);  // the integration check below runs in development builds
  engine::LogCapture log;
  CreateBootstrap();
  EXPECT_FALSE(ads->IsInitialized()) << "start-up waits for the first frame";
  Frames(1);
  EXPECT_TRUE(ads->IsInitialized());
  EXPECT_TRUE(attribution->IsInitialized());
  // The ad network's integration check (debug build) is logged before the attribution start.
  Strings order;
  // Keeps just the two marker lines in logged order. With exactly two found and the attribution
  // line second, the integration check must have come first.
  for (const auto& line : log.Texts(engine::LogLevel::INFO))
    if (line.rfind("Ad mediation integration check", 0) == 0 || line == "Appsflyer Init:")
      order.push_back(line);
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[1], "Appsflyer Init:");
}

TEST_F(BootstrapTest, AStartupErrorEndsThePass) {
  struct Case {
    const char* missing;
    bool adNetworkStarted;
  };
  // The rows show the order of the pass. Without the ironsource asset neither SDK starts, since
  // attribution comes later; without the appsflyer asset the ad network is already up and only
  // attribution stays down.
  for (Case c : {Case{"ironsource", false}, Case{"appsflyer", true}}) {
    SCOPED_TRACE(c.missing);
    TearDown();
    SetUp();
    RemoveAsset(c.missing);
    engine::LogCapture log;
    CreateBootstrap();
    // However the runtime reports an error of a first-frame call, the pass stops there.
    try {
      Frames(1);
    } catch (const std::exception&) {
    }
    EXPECT_TRUE(log.Contains(std::string("Could not found ") + c.missing + " asset"));
    EXPECT_EQ(ads->IsInitialized(), c.adNetworkStarted);
    EXPECT_FALSE(attribution->IsInitialized());
    // Consent is the first ad SDK call in both rows, so it is sent before the ad network's own
    // configuration is needed.
    EXPECT_EQ(AdCallNames().front(), "SetConsent") << "the ad network got as far as its consent";
  }
}

// A game component on the bootstrap's own object that is an analytics provider too.
class SceneAnalytics : public engine::Behaviour, public Core::Analytics::IAnalytics {
 public:
  // Both overloads do nothing: the lookup test needs the class for its type, not for its output.
  void LogEvent(std::string_view) override {}
  void LogEvent(std::string_view, const Core::Analytics::ParameterMap&) override {}
};

TEST_F(BootstrapTest, LookupsByClassAndByContract) {
  EXPECT_EQ(Core::Bootstrap::GetService<Core::Analytics::IAnalytics>(), nullptr) << "no bootstrap yet";
  engine::Object* object = runtime->CreateObject("Bootstrap");
  engine::Object* child = runtime->CreateObject("Child", object);
  // The child's component is added before the parent's, so the lookup and the order checked below
  // cannot be explained by creation order.
  auto* childComponent = child->AddComponent<SceneAnalytics>();
  auto* own = object->AddComponent<SceneAnalytics>();
  Core::Bootstrap* bootstrap = CreateBootstrap(object);
  Frames(1);

  auto* android = Core::Bootstrap::GetService<Appsflyer::AppsflyerAndroidService>();
  ASSERT_NE(android, nullptr);
  // Three registered services implement this contract: the Android service and the two scene
  // components. The injected one wins because it stands earlier in the registry.
  EXPECT_EQ(Core::Bootstrap::GetService<Core::Analytics::IAnalytics>(), android)
      << "injected services come first";
  EXPECT_EQ(Core::Bootstrap::GetService<Appsflyer::AppsflyerService>(), android);
  EXPECT_EQ(Core::Bootstrap::GetService<Core::AdUnits::IInterstitialAds>(),
            Core::Bootstrap::GetService<Ironsrc::IronSourceInterstitial>());
  EXPECT_NE(Core::Bootstrap::GetService<Core::AdUnits::IVideoAds>(), nullptr);
  EXPECT_NE(Core::Bootstrap::GetService<Core::AdUnits::IBannerAds>(), nullptr);
  EXPECT_EQ(Core::Bootstrap::GetService<Core::IAP::IIAPService>(), nullptr);
  // Both scene components match this class; the one on the bootstrap's own object is registered
  // ahead of the child's.
  EXPECT_EQ(Core::Bootstrap::GetService<SceneAnalytics>(), own);
  EXPECT_EQ(Core::Bootstrap::GetService<Core::Bootstrap>(), bootstrap);

  // The components of the bootstrap's object and its children follow the injected services.
  Strings names = Names(*bootstrap);
  // Entries are named by their scene object, so the parent shows up twice, once for SceneAnalytics
  // and once for the bootstrap component itself. The child closes the list.
  EXPECT_EQ(Strings(names.end() - 3, names.end()), (Strings{"Bootstrap", "Bootstrap", "Child"}));
  EXPECT_EQ(bootstrap->m_Services.back().As<SceneAnalytics>(), childComponent);

  // The same lookup driven by a runtime type entry found by its full name, which must give the
  // same instance as the template form.
  const Core::TypeEntry* service = Core::Utils::FindClass("", "Velimoro.PylonKit.Ironsrc.IronSourceService");
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(bootstrap->GetRequiredService(*service).As<Ironsrc::IronSourceService>(),
            Core::Bootstrap::GetService<Ironsrc::IronSourceService>());
  const Core::TypeEntry* ios = Core::Utils::FindClass("", "Velimoro.PylonKit.Appsflyer.AppsflyerIosService");
  // The iOS class is known to the type table but was not created on Android, so the result is
  // empty even though FindClass succeeds.
  EXPECT_FALSE(bootstrap->GetRequiredService(*ios));
}

TEST_F(BootstrapTest, ASecondBootstrapRemovesItself) {
  Core::Bootstrap* first = CreateBootstrap();
  Frames(1);
  std::size_t registered = first->m_Services.size();
  Core::Bootstrap* second = CreateBootstrap();
  // Taken before the frame because the duplicate is destroyed during it; afterwards the raw
  // pointer must not be used, while the reference can still be tested.
  engine::Ref<engine::Object> secondObject(second->GetObject());
  Frames(1);
  EXPECT_FALSE(secondObject);
  EXPECT_EQ(Core::Bootstrap::Instance(), first);
  EXPECT_EQ(first->m_Services.size(), registered);
  // A duplicate that injected services before removing itself would leave a second dispatcher
  // object here.
  EXPECT_EQ(runtime->FindObjectsOfType<Core::DoOnMainThread>().size(), 1u);
  Strings adCalls = AdCallNames(), attributionCalls = AttributionCallNames();
  // One Init call in each SDK shows that the duplicate did not repeat start-up.
  EXPECT_EQ(std::count(adCalls.begin(), adCalls.end(), "Init"), 1) << "started once";
  EXPECT_EQ(std::count(attributionCalls.begin(), attributionCalls.end(), "Init"), 1);
}

TEST_F(BootstrapTest, AddServiceAppendsPlainServices) {
  Core::Bootstrap* bootstrap = CreateBootstrap();
  std::size_t before = bootstrap->m_Services.size();
  auto* recorder = bootstrap->AddService<RecordingAnalytics>();
  // The overload taking a type entry creates the plain service from its runtime description and
  // appends it after the recorder.
  bootstrap->AddService(
      *Core::Utils::FindClass("", "Velimoro.PylonKit.Core.Configuration.ConfigurationService"));
  engine::LogCapture log;
  // The banner is a component class, so this call is refused with one error and registers nothing.
  // That is why three additions raise the size by just 2.
  bootstrap->AddService(*Core::Utils::FindClass("", "Velimoro.PylonKit.Ironsrc.IronsourceBanner"));
  ASSERT_EQ(bootstrap->m_Services.size(), before + 2);
  EXPECT_EQ(bootstrap->m_Services[before].As<RecordingAnalytics>(), recorder);
  EXPECT_NE(bootstrap->m_Services[before + 1].As<Core::Configuration::ConfigurationService>(), nullptr);
  EXPECT_EQ(log.Texts(engine::LogLevel::ERROR).size(), 1u);
  // Adding a provider late does not displace the earlier one: lookups by contract still stop at
  // the attribution service.
  EXPECT_NE(Core::Bootstrap::GetService<Core::Analytics::IAnalytics>(), recorder)
      << "the attribution service was first";
}

}  // namespace
}  // namespace kittest
