#include "Game.hpp"

#include <chrono>
#include <cstdint>
#include <iostream>
#include <memory>

#include "AdOverlay.hpp"
#include "GameHarness.hpp"
#include "engine/anim/AnimTypes.hpp"
#include "engine/anim/AnimationSystem.hpp"
#include "engine/assets/Resources.hpp"
#include "engine/assets/Template.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/backend/headless/Harness.hpp"
#include "engine/backend/headless/HeadlessRunner.hpp"
#include "engine/backend/sdl/SdlWindow.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/PhysicsTypes.hpp"
#include "engine/platform/MobileAnalytics.hpp"
#include "engine/platform/Notifications.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/platform/PrefsStore.hpp"
#include "engine/platform/RecordedCalls.hpp"
#include "engine/platform/SocialSdk.hpp"
#include "engine/platform/WebRequests.hpp"
#include "engine/platform/sdk/AdMediationSdk.hpp"
#include "engine/platform/sdk/AttributionSdk.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/CanvasRenderer.hpp"
#include "engine/ui/EventRouter.hpp"
#include "engine/ui/UiTypes.hpp"
#include "engine/ui/WidgetDemo.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/RegisterGameTypes.hpp"
#include "game/gameplay/LevelController.hpp"
#include "game/servicekit/GameModule.hpp"
#include "game/services/AdsZORManager.hpp"
#include "game/services/RegisterServicesTypes.hpp"
#include "game/services/SDKController.hpp"
#include "game/ui/UIManager.hpp"

namespace app {

namespace {

// The rate our sounds are made at, so clips load without resampling.
constexpr int SAMPLE_RATE = 44100;

// Polls the web requests once per frame, at the input point.
class WebPump : public engine::System {
 public:
  engine::WebRequests requests;
  void Input() override { requests.Poll(); }
};

template <class T>
T* Find() {
  return engine::Runtime::Current().FindObjectOfType<T>();
}

game::LevelController* CurrentLevel() {
  game::GameManager* gm = Find<game::GameManager>();
  return gm ? gm->LevelController() : nullptr;
}

// The services reach the game through hooks, so that they build without it.
void ConnectServices(WebPump& pump) {
  game::SDKController::webRequests = &pump.requests;
  game::SDKController::gameHoldsPause = [] {
    game::UIManager* ui = Find<game::UIManager>();
    return ui && ui->currState == game::UISTATE::PAUSE;
  };
  game::AdsZORManager::soundMutedForAds = [] {
    if (game::LevelController* level = CurrentLevel()) level->SoundMutedForAds();
  };
  game::AdsZORManager::soundMutedForInterstitial = [](bool value) {
    if (game::LevelController* level = CurrentLevel()) level->SoundMutedForInterstitial(value);
  };
}

void DisconnectServices() {
  game::SDKController::webRequests = nullptr;
  game::SDKController::gameHoldsPause = nullptr;
  game::AdsZORManager::soundMutedForAds = nullptr;
  game::AdsZORManager::soundMutedForInterstitial = nullptr;
}

void AddSystems(engine::Runtime& runtime, bool window) {
  ConnectServices(*runtime.AddSystem<WebPump>());
  engine::EventRouter::Ensure(runtime);
  engine::Physics2D& physics = engine::Physics2D::Ensure(runtime);
  physics.Pointer().SetWidgetHitTest(&engine::EventRouter::TakesPress);
  physics.Pointer().SetRaySource([](glm::vec2 screen, glm::vec3& origin, glm::vec3& direction) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return false;
    engine::Ray ray = camera->ScreenPointToRay(screen);
    origin = ray.origin;
    direction = ray.direction;
    return true;
  });
  engine::AnimationSystem::Of(runtime);
  auto* ads = runtime.AddSystem<engine::AdMediationSdk>();
  ads->AutoReward(window);
  if (window) {
    runtime.AddSystem<AdOverlay>();
    runtime.AddSystem<VideoOverlay>();
  }
  runtime.AddSystem<engine::AttributionSdk>(engine::RecordedCalls::DataJournal());
  runtime.AddSystem<engine::MobileAnalytics>(engine::RecordedCalls::DataJournal());
  runtime.AddSystem<engine::SocialSdk>(runtime, engine::RecordedCalls::DataJournal());
  runtime.AddSystem<engine::Notifications>(engine::Notifications::DataFile());
  auto* render = runtime.AddSystem<engine::RenderSystem>(2);
  render->renderScreenEveryFrame = window;
  render->AddOverlay([](engine::RenderTexture& screen, engine::Renderer& renderer) {
    engine::CanvasRenderer::Render(renderer, screen);
  });
  auto* audio = runtime.AddSystem<engine::AudioSystem>(
      window ? engine::AudioSinkKind::DEVICE : engine::AudioSinkKind::NONE, SAMPLE_RATE);
  runtime.OnPause([audio](bool paused) {
    audio->Paused(paused);
    if (paused) engine::Prefs::Flush();
  });
}

void AddRuntimeDump(engine::Runtime& runtime) {
  engine::Harness::AddDump("timeScale", [&runtime] { return runtime.GetClock().timeScale; });
  engine::Harness::AddDump("frame", [&runtime] { return runtime.GetClock().frameCount; });
  engine::Harness::AddDump("log", [] {
    engine::Json lines = engine::Json::array();
    for (const auto& line : engine::Log::Recent())
      lines.push_back(std::string(engine::LogLevelName(line.level)) + ": " + line.text);
    return lines;
  });
}

engine::RenderTexture* Framebuffer() {
  engine::RenderSystem* render = engine::RenderSystem::Current();
  return render ? &render->Screen() : nullptr;
}

int RunHeadless(engine::Runtime& runtime, const Options& options) {
  engine::Harness::AddCoreCommands();
  AddGameCommands();
  engine::HeadlessOptions headless;
  headless.dt = options.dt;
  headless.frames = options.frames;
  headless.seconds = options.seconds;
  headless.dumpFile = options.dump;
  headless.scriptFile = options.script;
  if (options.autoplay) {
    long levels = options.autoplayLevels;
    headless.program = [levels](engine::ScriptDriver& d) { return RunAutoplay(d, levels); };
  } else if (headless.frames < 0 && headless.seconds < 0 && options.script.empty()) {
    headless.seconds = 10;
  }
  if (!options.script.empty()) {
    std::string error;
    if (!engine::ParseScript(options.script, headless.script, error)) {
      std::cerr << "scrapbeat: " << error << "\n";
      return 2;
    }
  }
  engine::HeadlessRunner runner(runtime, std::move(headless));
  int code = runner.Run();
  if (!options.screenshot.empty()) {
    if (engine::RenderSystem* render = engine::RenderSystem::Current()) render->RenderScreen();
    engine::RenderTexture* frame = Framebuffer();
    if (!frame || !frame->SavePng(options.screenshot)) {
      engine::Log::Error("Cannot save the screenshot '" + options.screenshot + "'");
      if (code == 0) code = 4;
    }
  }
  return code;
}

}  // namespace

int RunGame(const Options& options) {
  engine::Application::DataPath(options.dataDir);
  engine::Screen::SetResolution(options.width, options.height);
  engine::Screen::SetInsets(options.insetTop, options.insetBottom);
  engine::Resources::SetRoot(options.assets);
  engine::Resources::WaitOnPoll(options.headless);
  game::RegisterAllTypes(SAMPLE_RATE);

  engine::PrefsStore store(options.dataDir);
  engine::Prefs::Use(&store);

  int code = 0;
  {
    std::unique_ptr<engine::SdlWindow> window;
    if (!options.headless) {
      window = std::make_unique<engine::SdlWindow>(options.width, options.height, "Scrapbeat");
      if (!window->Open()) {
        std::cerr << "scrapbeat: no window could be opened (try --headless)\n";
        engine::Prefs::Use(nullptr);
        return 2;
      }
    }
    engine::Runtime runtime;
    // Headless runs repeat; a player in a window gets new compliments and reminders each run.
    std::uint64_t seed = options.seed;
    if (window && !options.seedGiven)
      seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    runtime.GetRandom().Seed(seed);
    AddSystems(runtime, window != nullptr);
    AddRuntimeDump(runtime);
    AddGameDump();
    if (options.widgetDemo) {
      engine::BuildWidgetDemo();
      AddAdButtonsToWidgetDemo();
      if (auto* sdk = engine::AdMediationSdk::Current())
        sdk->Init("demo", {engine::AdUnitKind::REWARDED_VIDEO, engine::AdUnitKind::INTERSTITIAL});
    } else if (!engine::LoadScene("Scenes/Main"))
      engine::Log::Error("The game cannot start without its main scene");

    code = window ? window->Run(runtime, Framebuffer, options.dataDir) : RunHeadless(runtime, options);
    DisconnectServices();
  }
  engine::Prefs::Flush();
  engine::Prefs::Use(nullptr);
  return code;
}

}  // namespace app
