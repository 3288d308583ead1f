#include "Game.hpp"

#include <sys/wait.h>
#include <unistd.h>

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
#include "engine/backend/headless/Harness.hpp"
#include "engine/backend/headless/HeadlessRunner.hpp"
#include "engine/core/Arrivals.hpp"
#include "harness/GameHarness.hpp"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/backend/web/WebPage.hpp"
#else
#include "engine/backend/sdl/SdlWindow.hpp"
#endif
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
  // SDKController gets this member's address in ConnectServices, so DisconnectServices has to
  // clear it before the runtime destroys the pump.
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
  // The hooks capture nothing and look their targets up on each call, so they keep working when a
  // scene or level is replaced and do nothing, or answer false, when there is none.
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

void AddSystems(engine::Runtime& runtime, bool window, const Options& options) {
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
  auto* audio = runtime.AddSystem<engine::AudioSystem>(
      window ? engine::AudioSinkKind::DEVICE : engine::AudioSinkKind::NONE, SAMPLE_RATE);
  runtime.OnPause([audio](bool paused) {
    audio->Paused(paused);
    if (paused) engine::Prefs::Flush();
  });
}

void AddRuntimeDump(engine::Runtime& runtime) {
  // These entries hold a reference to the runtime, so a dump must be taken while the runtime
  // lives; RunHeadless writes its dump before it returns.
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
  // True when no later part of the script follows. The frame and time limits apply only then,
  // since an earlier part ends at its restart line.
  bool last = true;
  Monkey* monkey = nullptr;
  bool again = false;  // set by the run: the game quit and the next run goes on
};

// Seed 7 gives "monkey-seed-7.txt" in the data folder, so a second failure with the same seed and
// folder uses the same name.
std::string ReplayFile(const Options& options) {
  return options.dataDir + "/monkey-seed-" + std::to_string(options.seed) + ".txt";
}

int RunHeadless(engine::Runtime& runtime, const Options& options, Session& session) {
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
  engine::HeadlessRunner runner(runtime, std::move(headless));
  if (monkey) runner.afterFrame = [&runner, monkey](double) { monkey->AfterFrame(runner); };
  int code = runner.Run();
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

#ifdef __EMSCRIPTEN__
// The page goes on after main returns, so what the game runs on lives as long as the page.
int RunPage(const Options& options) {
  static engine::PrefsStore store(options.dataDir);
  engine::Prefs::Use(&store);
  static engine::Runtime runtime;
  // A player gets new compliments and reminders each visit, as in the window.
  std::uint64_t seed = options.seed;
  if (!options.seedGiven) seed = static_cast<std::uint64_t>(emscripten_get_now() * 1000.0);
  runtime.GetRandom().Seed(seed);
  AddSystems(runtime, true, options);
  AddRuntimeDump(runtime);
  AddGameDump();
  if (!engine::LoadScene("Scenes/Main")) engine::Log::Error("The game cannot start without its main scene");
  engine::WebPage::Run(runtime, Framebuffer, [] {
    engine::RenderSystem* render = engine::RenderSystem::Current();
    return render ? render->ScreenRedrawn() : engine::Rasterizer::Region{};
  });
  return 0;
}
#endif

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

#ifdef __EMSCRIPTEN__
  if (!options.headless) return RunPage(options);
#endif
  engine::PrefsStore store(options.dataDir);
  engine::Prefs::Use(&store);

  int code = 0;
  {
#ifdef __EMSCRIPTEN__
    struct NoWindow {};  // the page runs in RunPage; here only headless runs
    std::unique_ptr<NoWindow> window;
#else
    std::unique_ptr<engine::SdlWindow> window;
    if (!options.headless) {
      window = std::make_unique<engine::SdlWindow>(options.width, options.height, "Scrapbeat");
      if (!window->Open()) {
        std::cerr << "scrapbeat: no window could be opened (try --headless)\n";
        engine::Prefs::Use(nullptr);
        return 2;
      }
    }
#endif
    engine::Runtime runtime;
    // Headless runs repeat; a player in a window gets new compliments and reminders each run.
    std::uint64_t seed = options.seed;
    if (window && !options.seedGiven)
      seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    runtime.GetRandom().Seed(seed);
    AddSystems(runtime, window != nullptr, options);
    AddRuntimeDump(runtime);
    AddGameDump();
    if (options.rss) runtime.AddSystem<MemoryReport>(runtime, window != nullptr);
    if (options.widgetDemo) {
      BuildWidgetDemo();
      AddAdButtonsToWidgetDemo();
      if (auto* sdk = engine::AdMediationSdk::Current())
        sdk->Init("demo", {engine::AdUnitKind::REWARDED_VIDEO, engine::AdUnitKind::INTERSTITIAL});
    } else if (!engine::LoadScene("Scenes/Main"))
      engine::Log::Error("The game cannot start without its main scene");

#ifdef __EMSCRIPTEN__
    code = RunHeadless(runtime, options, session);
#else
    code =
        window ? window->Run(runtime, Framebuffer, options.dataDir) : RunHeadless(runtime, options, session);
#endif
    DisconnectServices();
  }
  if (options.rss) MemoryReport::ReportPeak();
  engine::Prefs::Flush();
  engine::Prefs::Use(nullptr);
  return code;
}

// A script cut into runs of the game at its restart lines (each run keeps the line that ends it).
std::vector<std::vector<engine::ScriptLine>> Runs(const std::vector<engine::ScriptLine>& script) {
  // Starting with one empty run means an empty script still gives one. "a, restart, b" becomes {a,
  // restart} and {b}; a restart on the last line leaves an empty final run, so the game is
  // launched once more.
  std::vector<std::vector<engine::ScriptLine>> runs(1);
  for (const auto& line : script) {
    runs.back().push_back(line);
    if (line.command->name == "restart") runs.emplace_back();
  }
  return runs;
}

// Runs the game in a child process and hands the random player's progress back through a pipe;
// a restart thus starts the game exactly as a new launch on the same data folder would.
int RunChild(const Options& options, Session& session, Monkey& monkey) {
  int channel[2];
  if (::pipe(channel) != 0) return 2;
  // Text still in the buffers would be copied into the child by fork and printed by both
  // processes.
  std::cout.flush();
  std::cerr.flush();
  pid_t child = ::fork();
  if (child < 0) return 2;
  if (child == 0) {
    ::close(channel[0]);
    int code = RunOnce(options, session);
    // The report is one line, "again" or "end", followed by the player's progress; the parent
    // splits it at the first newline.
    std::string report = std::string(session.again ? "again" : "end") + "\n" + monkey.Progress();
    // One write may take only part of the data, so the loop goes on from what was sent.
    for (std::size_t sent = 0; sent < report.size();) {
      ssize_t n = ::write(channel[1], report.data() + sent, report.size() - sent);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    ::close(channel[1]);
    std::cout.flush();
    // The child must end here; a return would let it carry on the parent's loop in RunGame.
    std::exit(code);
  }
  ::close(channel[1]);
  // The read loop ends once no write end is open, hence the close just before. Reading comes
  // before waitpid because a child whose report is larger than the pipe holds would otherwise wait
  // for a reader forever.
  std::string report;
  char buffer[65536];
  for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
    report.append(buffer, static_cast<std::size_t>(n));
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  auto newline = report.find('\n');
  // A child that died before reporting leaves an empty string, which does not equal "again", so no
  // further run starts.
  session.again = report.compare(0, newline, "again") == 0;
  if (newline != std::string::npos && session.monkey) monkey.TakeProgress(report.substr(newline + 1));
  // Follows the shell's convention: a child ended by signal 11 gives 139.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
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

#ifdef __EMSCRIPTEN__
// The page's state dump, as the headless harness writes it, for the browser tests.
extern "C" EMSCRIPTEN_KEEPALIVE const char* PageDump() {
  // Static so that the returned pointer stays valid after the call; the next call overwrites the
  // text.
  static std::string text;
  text = engine::Harness::Dump().dump();
  return text.c_str();
}
#endif
