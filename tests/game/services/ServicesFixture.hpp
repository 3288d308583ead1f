#pragma once
// A runtime with every platform stand-in the services use, a scratch resources folder holding the
// kit's real configuration assets and the game's message asset, a scratch data folder, a memory
// preferences store and a web request pump; and a note of what reaches the level's beat sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Resources.hpp"
#include "engine/assets/Template.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Arrivals.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/MobileAnalytics.hpp"
#include "engine/platform/Notifications.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/platform/SocialSdk.hpp"
#include "engine/platform/WebRequests.hpp"
#include "engine/platform/sdk/AdMediationSdk.hpp"
#include "engine/platform/sdk/AttributionSdk.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/KVX.hpp"
#include "game/servicekit/Core/Bootstrap.hpp"
#include "game/services/AdsZORManager.hpp"
#include "game/services/AnalyticsManager.hpp"
#include "game/services/LocalNotificationManager.hpp"
#include "game/services/RegisterServicesTypes.hpp"
#include "game/services/SDKController.hpp"

namespace servicestest {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Polls the web requests once per frame, as the application does.
class WebPump : public engine::System {
 public:
  engine::WebRequests requests;
  void Input() override { requests.Poll(); }
};

class ServicesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::Echo(false);
    savedRoot_ = engine::Resources::Root();
    savedData_ = engine::Application::DataPath();
    savedPlatform_ = engine::Application::Platform();
    savedDebug_ = engine::Application::IsDebugBuild();
    engine::Application::IsDebugBuild(true);  // the game's log lines are written
    assets_ = MakeFolder("scrapbeat-services-assets");
    data_ = MakeFolder("scrapbeat-services-data");
    for (const char* name : {"ServiceConfigurations", "ironsource", "appsflyer", "LocalNotificationMessages"})
      fs::copy_file(fs::path(SCRAPBEAT_SOURCE_DIR) / "assets" / (std::string(name) + ".json"),
                    assets_ / (std::string(name) + ".json"));
    engine::Resources::SetRoot(assets_.string());
    engine::Resources::ClearCache();
    engine::Application::DataPath(data_.string());
    engine::Application::Platform(engine::RuntimePlatform::ANDROID);
    engine::Prefs::Use(nullptr);
    engine::Prefs::DeleteAll();
    game::RegisterServicesTypes();
    engine::TypeRegistry::Get().Register<engine::Text>("Text");
    game::AnalyticsManager::ResetForNewRuntime();
    game::LocalNotificationManager::ResetForNewRuntime();
    game::AdsZORManager::soundMutedForAds = [this] { sound.push_back("muted for ads"); };
    game::AdsZORManager::soundMutedForInterstitial = [this](bool value) {
      sound.push_back(value ? "muted for interstitial" : "unmuted after interstitial");
    };

    runtime = std::make_unique<engine::Runtime>();
    // Outside answers (the promotion server, the analytics check) arrive on the runtime's clock, so
    // that each test sees them at the same frame on any machine.
    engine::Arrivals::Simulate([this] { return runtime->GetClock().realTime; });
    ads = runtime->AddSystem<engine::AdMediationSdk>();
    attribution = runtime->AddSystem<engine::AttributionSdk>(fs::path{});
    analytics = runtime->AddSystem<engine::MobileAnalytics>(fs::path{});
    social = runtime->AddSystem<engine::SocialSdk>(*runtime, fs::path{});
    notifications = runtime->AddSystem<engine::Notifications>(fs::path{}, [this] { return now; });
    pump = runtime->AddSystem<WebPump>();
    game::SDKController::webRequests = &pump->requests;
  }

  void TearDown() override {
    if (analytics) analytics->WaitForChecks();
    runtime.reset();
    engine::Arrivals::Simulate({});
    game::SDKController::webRequests = nullptr;
    game::AdsZORManager::soundMutedForAds = nullptr;
    game::AdsZORManager::soundMutedForInterstitial = nullptr;
    game::KVX::isDebugBuild = true;
    engine::WebRequests::SetNetworkDown(false);
    engine::Prefs::DeleteAll();
    engine::Resources::SetRoot(savedRoot_);
    engine::Resources::ClearCache();
    engine::Application::DataPath(savedData_);
    engine::Application::Platform(savedPlatform_);
    engine::Application::IsDebugBuild(savedDebug_);
    engine::Application::TargetFrameRate(-1);
    fs::remove_all(assets_);
    fs::remove_all(data_);
    engine::Log::Echo(true);
  }

  void WriteAsset(const std::string& name, const std::string& text) {
    std::ofstream(assets_ / (name + ".json"), std::ios::binary) << text;
    engine::Resources::ClearCache();
  }
  // The kit's bootstrap (with its ad units), before its first frame.
  Velimoro::PylonKit::Core::Bootstrap* CreateBootstrap() {
    return runtime->CreateObject("Bootstrap")->AddComponent<Velimoro::PylonKit::Core::Bootstrap>();
  }
  // Builds a template into the scene: its fields are set before its components are created.
  engine::Object* Adopt(const engine::Json& root) {
    std::vector<std::string> errors;
    auto built = engine::Build(root, "test template", errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    return runtime->Adopt(std::move(built));
  }
  void Frames(int count, double delta = 0.1) {
    for (int i = 0; i < count; ++i) runtime->Frame(delta);
  }
  // Frames until the ad stand-in's loads have completed.
  void WaitForLoads() { Frames(static_cast<int>(engine::AdMediationSdk::LOAD_DELAY * 10) + 2); }
  // Frames until no web request is pending: their outcomes are due a fixed time after they began.
  void WaitForRequests() {
    for (int i = 0; i <= static_cast<int>(engine::Arrivals::DELAY / 0.01) + 1 && pump->requests.Pending() > 0;
         ++i)
      runtime->Frame(0.01);
    ASSERT_EQ(pump->requests.Pending(), 0u);
    Frames(1);  // the frame tasks see the finished requests
  }
  // Frames until the analytics check has answered.
  void WaitForChecks() { Frames(static_cast<int>(engine::Arrivals::DELAY * 10) + 1); }
  Strings AdCallNames() const {
    Strings names;
    for (const auto& call : ads->Calls()) names.push_back(call.name);
    return names;
  }
  std::size_t AdCalls(const std::string& name) const {
    Strings names = AdCallNames();
    return static_cast<std::size_t>(std::count(names.begin(), names.end(), name));
  }

  std::unique_ptr<engine::Runtime> runtime;
  engine::AdMediationSdk* ads = nullptr;
  engine::AttributionSdk* attribution = nullptr;
  engine::MobileAnalytics* analytics = nullptr;
  engine::SocialSdk* social = nullptr;
  engine::Notifications* notifications = nullptr;
  WebPump* pump = nullptr;
  engine::Notifications::TimePoint now{std::chrono::hours(24 * 365 * 57)};
  Strings sound;  // what reached the level's beat sounds

 private:
  static fs::path MakeFolder(const char* name) {
    std::string pattern = (fs::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    return ::mkdtemp(pattern.data());
  }
  fs::path assets_;
  fs::path data_;
  std::string savedRoot_;
  std::string savedData_;
  engine::RuntimePlatform savedPlatform_{};
  bool savedDebug_ = true;
};

}  // namespace servicestest
