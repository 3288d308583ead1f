#include "Game.hpp"

#include <chrono>
#include <cstdint>
#include <iostream>
#include <memory>

#include "AdOverlay.hpp"
#include "MemoryReport.hpp"
#include "Monkey.hpp"
#include "app/demo/WidgetDemo.hpp"
#include "engine/anim/AnimTypes.hpp"
#include "engine/anim/AnimationSystem.hpp"
#include "engine/assets/Resources.hpp"
#include "engine/assets/Template.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/backend/Backend.hpp"
#include "engine/backend/headless/ChildProcess.hpp"
#include "engine/backend/headless/Harness.hpp"
#include "engine/backend/headless/HeadlessRunner.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Arrivals.hpp"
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
#include "game/core/GameManager.hpp"
#include "game/core/RegisterGameTypes.hpp"
#include "game/gameplay/LevelController.hpp"
#include "game/servicekit/GameModule.hpp"
#include "game/services/AdsZORManager.hpp"
#include "game/services/RegisterServicesTypes.hpp"
#include "game/services/SDKController.hpp"
#include "game/ui/UIManager.hpp"
#include "harness/GameHarness.hpp"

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
    return ui && ui->Paused();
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

void AddSystems(engine::Runtime& runtime, const engine::Backend& backend, const Options& options) {
  const bool window = backend.Interactive();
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
  render->renderScreenEveryFrame = window || options.drawEveryFrame;
  if (!options.frameTimes.empty()) render->RecordFrameTimes(options.frameTimes);
  render->AddOverlay([](engine::RenderTexture& screen, engine::Renderer& renderer) {
    engine::CanvasRenderer::Render(renderer, screen);
  });
  auto* audio = runtime.AddSystem<engine::AudioSystem>(backend.AudioSink(), SAMPLE_RATE);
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

void AddHarnessCommands() {
  engine::Harness::AddCoreCommands();
  AddGameCommands();
  engine::Harness::AddCommand(
      {"record", 1, 1, "FILE", [](engine::ScriptDriver&, const auto& args, std::string& error) {
         // The screen's draw list, for the renderer benches to replay.
         engine::RenderSystem* render = engine::RenderSystem::Current();
         if (!render) return (error = "nothing renders", false);
         return render->RecordScreen(args[0], error);
       }});
  engine::Harness::AddCommand(
      {"restart", 0, 0, "no arguments", [](engine::ScriptDriver& d, const auto&, std::string&) {
         // Ends this run of the game; the lines after it run in a new one.
         d.quitRequested = true;
         return true;
       }});
}

// One run of the game headless: its part of the script, then the random player when it plays.
// A run that ends only because the game is started again writes no dump.
struct Session {
  std::vector<engine::ScriptLine> script;
  bool last = true;
  Monkey* monkey = nullptr;
  bool again = false;  // set by the run: the game quit and the next run goes on
};

std::string ReplayFile(const Options& options) {
  return options.dataDir + "/monkey-seed-" + std::to_string(options.seed) + ".txt";
}

// The scripted run's backend: the script, then the bot or the random player when one plays.
std::unique_ptr<engine::HeadlessRunner> ScriptedRun(const Options& options, Session& session) {
  AddHarnessCommands();
  engine::HeadlessOptions headless;
  headless.dt = options.dt;
  headless.scriptFile = options.script;
  headless.script = session.script;
  if (session.last && !session.monkey) {
    headless.frames = options.frames;
    headless.seconds = options.seconds;
  }
  Monkey* monkey = session.monkey;
  if (options.autoplay) {
    long levels = options.autoplayLevels;
    headless.program = [levels](engine::ScriptDriver& d) { return RunAutoplay(d, levels); };
  } else if (monkey) {
    headless.program = [monkey](engine::ScriptDriver& d) {
      monkey->Run(d);
      return 0;
    };
  } else if (headless.frames < 0 && headless.seconds < 0 && options.script.empty()) {
    headless.seconds = 10;
  }
  auto runner = std::make_unique<engine::HeadlessRunner>(std::move(headless));
  if (monkey) runner->afterFrame = [runner = runner.get(), monkey](double) { monkey->AfterFrame(*runner); };
  return runner;
}

// After a scripted run: the random player's verdict, the dump and the screenshot; the exit code.
int FinishScriptedRun(const engine::HeadlessRunner& runner, int code, const Options& options,
                      Session& session) {
  Monkey* monkey = session.monkey;
  if (monkey && monkey->Broken()) {
    std::string replay = ReplayFile(options);
    monkey->WriteScript(replay, options);
    engine::Log::Error("Monkey: " + monkey->Why() + "; the events so far are in " + replay);
    std::cerr << "scrapbeat: the random player broke an invariant: " << monkey->Why()
              << " (replay: " << replay << ")\n";
    code = 6;
  }
  session.again = code == 0 && runner.quitRequested && (monkey ? !monkey->Finished() : !session.last);
  if (!session.again && !options.dump.empty()) {
    std::string error;
    if (!engine::Harness::WriteDump(options.dump, error)) {
      engine::Log::Error(error);
      if (code == 0) code = 4;
    }
  }
  if (!options.screenshot.empty() && !session.again) {
    if (engine::RenderSystem* render = engine::RenderSystem::Current()) render->RenderScreen();
    engine::RenderTexture* frame = Framebuffer();
    if (!frame || !frame->SavePng(options.screenshot)) {
      engine::Log::Error("Cannot save the screenshot '" + options.screenshot + "'");
      if (code == 0) code = 4;
    }
  }
  return code;
}

// What a run of the game stands on: the stored settings and the runtime. A backend that keeps
// running after its Run has returned (the page) keeps them for as long as the process lives.
struct World {
  explicit World(const std::string& dataDir) : store(dataDir) { engine::Prefs::Use(&store); }
  engine::PrefsStore store;
  std::unique_ptr<engine::Runtime> runtime = std::make_unique<engine::Runtime>();
};

int RunOnce(const Options& options, Session& session) {
  engine::Application::DataPath(options.dataDir);
  engine::Screen::SetResolution(options.width, options.height);
  engine::Screen::SetInsets(options.insetTop, options.insetBottom);
  engine::Resources::SetRoot(options.assets);
  engine::Resources::WaitOnPoll(options.headless);
  // Headless, outside answers arrive on the simulated clock, so that a seeded run repeats exactly.
  if (options.headless)
    engine::Arrivals::Simulate(
        [] { return engine::Runtime::HasCurrent() ? engine::Runtime::Current().GetClock().realTime : 0.0; });
  game::RegisterAllTypes(SAMPLE_RATE);

  auto world = std::make_unique<World>(options.dataDir);
  std::unique_ptr<engine::HeadlessRunner> scripted;
  std::unique_ptr<engine::Backend> shown;
  if (options.headless)
    scripted = ScriptedRun(options, session);
  else
    shown = engine::PlatformBackend({options.width, options.height, "Scrapbeat", options.dataDir});
  engine::Backend& backend = scripted ? static_cast<engine::Backend&>(*scripted) : *shown;
  if (!backend.Start()) {
    std::cerr << "scrapbeat: no window could be opened (try --headless)\n";
    engine::Prefs::Use(nullptr);
    return 2;
  }
  engine::Runtime& runtime = *world->runtime;
  // Headless runs repeat; a player gets new compliments and reminders each run.
  std::uint64_t seed = options.seed;
  if (backend.Interactive() && !options.seedGiven)
    seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  runtime.GetRandom().Seed(seed);
  AddSystems(runtime, backend, options);
  AddRuntimeDump(runtime);
  AddGameDump();
  if (options.rss) runtime.AddSystem<MemoryReport>(runtime, backend.Interactive());
  if (options.widgetDemo) {
    BuildWidgetDemo();
    AddAdButtonsToWidgetDemo();
    if (auto* sdk = engine::AdMediationSdk::Current())
      sdk->Init("demo", {engine::AdUnitKind::REWARDED_VIDEO, engine::AdUnitKind::INTERSTITIAL});
  } else if (!engine::LoadScene("Scenes/Main")) {
    engine::Log::Error("The game cannot start without its main scene");
  }

  int code = backend.Run(runtime, Framebuffer);
  if (backend.KeepsRunning()) {
    // The host calls the frames from now on.
    static std::unique_ptr<World> keptWorld;
    static std::unique_ptr<engine::Backend> keptBackend;
    keptWorld = std::move(world);
    keptBackend = std::move(shown);
    return code;
  }
  if (scripted) code = FinishScriptedRun(*scripted, code, options, session);
  DisconnectServices();
  world->runtime.reset();
  shown.reset();
  if (options.rss) MemoryReport::ReportPeak();
  engine::Prefs::Flush();
  engine::Prefs::Use(nullptr);
  return code;
}

// A script cut into runs of the game at its restart lines (each run keeps the line that ends it).
std::vector<std::vector<engine::ScriptLine>> Runs(const std::vector<engine::ScriptLine>& script) {
  std::vector<std::vector<engine::ScriptLine>> runs(1);
  for (const auto& line : script) {
    runs.back().push_back(line);
    if (line.command->name == "restart") runs.emplace_back();
  }
  return runs;
}

// Runs the game in a child process and hands the random player's progress back; a restart thus
// starts the game exactly as a new launch on the same data folder would.
int RunChild(const Options& options, Session& session, Monkey& monkey) {
  std::string report;
  int code = engine::RunInChild(
      [&](std::string& out) {
        int child = RunOnce(options, session);
        out = std::string(session.again ? "again" : "end") + "\n" + monkey.Progress();
        return child;
      },
      report);
  auto newline = report.find('\n');
  session.again = report.compare(0, newline, "again") == 0;
  if (newline != std::string::npos && session.monkey) monkey.TakeProgress(report.substr(newline + 1));
  return code;
}

}  // namespace

int RunGame(const Options& options) {
  Session session;
  if (!options.headless || options.widgetDemo) return RunOnce(options, session);
  if (!options.script.empty()) {
    AddHarnessCommands();
    std::string error;
    if (!engine::ParseScript(options.script, session.script, error)) {
      std::cerr << "scrapbeat: " << error << "\n";
      return 2;
    }
  }
  auto runs = Runs(session.script);
  if (runs.size() == 1 && options.monkey < 0) return RunOnce(options, session);
  Options played = options;
  if (options.monkey >= 0) Monkey::Vary(played);
  // Each run of the game in a process of its own; the random player plays in the last one and is
  // started again, with what it has done so far, whenever the player quits the game.
  Monkey monkey(options.monkey, options.seed);
  for (std::size_t run = 0;; run = std::min(run + 1, runs.size())) {
    session.script = run < runs.size() ? runs[run] : std::vector<engine::ScriptLine>();
    session.last = run + 1 >= runs.size();
    session.monkey = session.last && options.monkey >= 0 ? &monkey : nullptr;
    int code = RunChild(played, session, monkey);
    if (code != 0 || !session.again) return code;
    if (session.monkey) monkey.AddLine("restart");
  }
}

}  // namespace app
