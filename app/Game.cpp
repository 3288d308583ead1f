#include "Game.hpp"

#include <iostream>
#include <memory>

#include "engine/assets/Resources.hpp"
#include "engine/assets/Template.hpp"
#include "engine/backend/headless/Harness.hpp"
#include "engine/backend/headless/HeadlessRunner.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/platform/PrefsStore.hpp"
#include "engine/platform/WebRequests.hpp"

namespace app {

namespace {

// Polls the web requests once per frame, at the input point.
class WebPump : public engine::System {
 public:
  engine::WebRequests requests;
  void Input() override { requests.Poll(); }
};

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

}  // namespace

int RunGame(const Options& options) {
  engine::Application::DataPath(options.dataDir);
  engine::Screen::SetResolution(options.width, options.height);
  engine::Resources::SetRoot(options.assets);
  engine::RegisterTemplateLoader();

  engine::PrefsStore store(options.dataDir);
  engine::Prefs::Use(&store);

  int code = 0;
  {
    engine::Runtime runtime;
    runtime.AddSystem<WebPump>();
    runtime.OnPause([](bool paused) {
      if (paused) engine::Prefs::Flush();
    });
    AddRuntimeDump(runtime);
    if (engine::Resources::Exists<engine::TextAsset>("Scenes/Main")) engine::LoadScene("Scenes/Main");

    if (options.headless) {
      engine::Harness::AddCoreCommands();
      engine::HeadlessOptions headless;
      headless.dt = options.dt;
      headless.frames = options.frames;
      headless.seconds = options.seconds;
      headless.dumpFile = options.dump;
      headless.scriptFile = options.script;
      if (headless.frames < 0 && headless.seconds < 0 && options.script.empty()) headless.seconds = 10;
      if (!options.script.empty()) {
        std::string error;
        if (!engine::ParseScript(options.script, headless.script, error)) {
          std::cerr << "scrapbeat: " << error << "\n";
          engine::Prefs::Use(nullptr);
          return 2;
        }
      }
      engine::HeadlessRunner runner(runtime, std::move(headless));
      code = runner.Run();
    } else {
      std::cerr << "scrapbeat: this build has no window yet; use --headless\n";
      code = 2;
    }
  }
  engine::Prefs::Flush();
  engine::Prefs::Use(nullptr);
  return code;
}

}  // namespace app
