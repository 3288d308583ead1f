/*
 * Gives each test an isolated environment and puts the process-wide settings back afterwards.
 * SetUp saves the current settings, copies the assets, then builds the runtime with its SDK
 * systems; tests may then edit assets, create a bootstrap and advance frames, in that order,
 * because the enable list is read at creation and the SDKs start on the first frame.
 * RecordingAnalytics and the name helpers turn what happened into string lists that can be
 * compared directly.
 */
#pragma once
// A runtime with both SDK stand-ins, the real configuration assets in a scratch resources folder,
// and helpers to start the kit's bootstrap on a chosen platform.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Resources.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/platform/sdk/AdMediationSdk.hpp"
#include "engine/platform/sdk/AttributionSdk.hpp"
#include "game/servicekit/Core/Analytics/IAnalytics.hpp"
#include "game/servicekit/Core/Bootstrap.hpp"
#include "game/servicekit/Core/Configuration/ConfigurationService.hpp"
#include "game/servicekit/Core/Development.hpp"

namespace kittest {

namespace fs = std::filesystem;
using namespace Velimoro::PylonKit;
using Strings = std::vector<std::string>;

// An analytics provider that keeps what it is sent, and how many ad SDK calls preceded each event.
class RecordingAnalytics : public Core::ServiceObject, public Core::Analytics::IAnalytics {
 public:
  struct Sent {
    std::string name;
    // Empty when the event was sent by name alone, which keeps that case apart from an event with
    // an empty map. The map is stored as a copy, so later sends or context changes cannot alter
    // it.
    std::optional<Core::Analytics::ParameterMap> param;
    std::size_t adCallsBefore;
  };
  std::vector<Sent> sent;

  void LogEvent(std::string_view eventName) override {
    sent.push_back({std::string(eventName), {}, AdCalls()});
  }
  void LogEvent(std::string_view eventName, const Core::Analytics::ParameterMap& param) override {
    sent.push_back({std::string(eventName), param, AdCalls()});
  }
  Strings Names() const {
    Strings names;
    for (const auto& s : sent) names.push_back(s.name);
    return names;
  }

 private:
  // Gives 0 when no ad SDK is current, so the recorder also works without one.
  static std::size_t AdCalls() {
    auto* sdk = engine::AdMediationSdk::Current();
    return sdk ? sdk->Calls().size() : 0;
  }
};

class KitFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The settings below are global, so their old values are stored before anything here changes
    // them.
    engine::Log::Echo(false);
    savedRoot_ = engine::Resources::Root();
    savedPlatform_ = engine::Application::Platform();
    savedDebug_ = engine::Application::IsDebugBuild();
    // The name is kept in a writable string because mkdtemp replaces the six X characters in
    // place.
    std::string pattern = (fs::temp_directory_path() / "scrapbeat-kit-XXXXXX").string();
    assets_ = ::mkdtemp(pattern.data());
    // Working on copies lets a test overwrite or delete an asset without touching the source tree.
    for (const char* name : {"ServiceConfigurations", "ironsource", "appsflyer"})
      fs::copy_file(fs::path(SCRAPBEAT_SOURCE_DIR) / "assets" / (std::string(name) + ".json"),
                    assets_ / (std::string(name) + ".json"));
    engine::Resources::SetRoot(assets_.string());
    // Android is the default for tests that do not choose a platform; a different one has to be
    // set before the bootstrap is created.
    engine::Application::Platform(engine::RuntimePlatform::ANDROID);
    runtime = std::make_unique<engine::Runtime>();
    ads = runtime->AddSystem<engine::AdMediationSdk>();
    attribution = runtime->AddSystem<engine::AttributionSdk>(fs::path{});
  }
  void TearDown() override {
    // The runtime goes first, so its objects are destroyed while the scratch folder and the test's
    // settings are still in place.
    runtime.reset();
    engine::Resources::SetRoot(savedRoot_);
    engine::Application::Platform(savedPlatform_);
    engine::Application::IsDebugBuild(savedDebug_);
    Core::Development::isActiveLog = true;
    fs::remove_all(assets_);
  }

  void WriteAsset(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // cache is cleared. Without the clearing, a copy loaded earlier could still be served.
    std::ofstream(assets_ / (name + ".json"), std::ios::binary) << text;
    engine::Resources::ClearCache();
  }
  void RemoveAsset(const std::string& name) {
    fs::remove(assets_ / (name + ".json"));
    engine::Resources::ClearCache();
  }

  // Pass an object to start on one that already holds components or children. Services are
  // registered on return, but the SDKs wait for the first frame, which the caller runs.
  Core::Bootstrap* CreateBootstrap(engine::Object* object = nullptr) {
    if (!object) object = runtime->CreateObject("Bootstrap");
    return object->AddComponent<Core::Bootstrap>();
  }
  // A bootstrap whose analytics provider is a RecordingAnalytics (the attribution services are
  // switched off), after its first frame.
  RecordingAnalytics* StartWithRecordingAnalytics() {
    // Written before creation, when the list is read. With attribution off, the recorder is the
    // provider that lookups by contract find.
    WriteAsset("ServiceConfigurations", R"({"configs": [{"name": "ZorAppsflyers", "enable": false}]})");
    // Added before the first frame, so events sent during start-up are recorded as well.
    auto* recorder = CreateBootstrap()->AddService<RecordingAnalytics>();
    Frames(1);
    return recorder;
  }
  // At the default step ten frames make one second, which is why WaitForLoads multiplies the delay
  // by 10 and adds one frame to pass the end.
  void Frames(int count, double delta = 0.1) {
    for (int i = 0; i < count; ++i) runtime->Frame(delta);
  }
  // Frames until the stand-in's loads have completed.
  void WaitForLoads() { Frames(static_cast<int>(engine::AdMediationSdk::LOAD_DELAY * 10) + 1); }

  // The registry, each entry named by its scene object (components) or class (plain objects).
  static Strings Names(const Core::Bootstrap& bootstrap) {
    Strings names;
    for (const auto& service : bootstrap.m_Services) {
      // Several components on one object give the same name repeatedly. A plain service other than
      // the configuration loader, such as a recorder, appears as "?".
      if (auto* component = service.As<engine::Component>())
        names.push_back(component->GetObject()->name);
      else if (service.As<Core::Configuration::ConfigurationService>())
        names.push_back("ConfigurationService");
      else
        names.push_back("?");
    }
    return names;
  }
  Strings AttributionCallNames() const {
    Strings names;
    for (const auto& call : attribution->Calls()) names.push_back(call.name);
    return names;
  }
  // Names stay in call order and include repeats, so tests can check both the sequence and the
  // number of calls.
  Strings AdCallNames() const {
    Strings names;
    for (const auto& call : ads->Calls()) names.push_back(call.name);
    return names;
  }

  std::unique_ptr<engine::Runtime> runtime;
  engine::AdMediationSdk* ads = nullptr;
  engine::AttributionSdk* attribution = nullptr;

 private:
  fs::path assets_;
  std::string savedRoot_;
  engine::RuntimePlatform savedPlatform_{};
  bool savedDebug_ = true;
};

}  // namespace kittest
