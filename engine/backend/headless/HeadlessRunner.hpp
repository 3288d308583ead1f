#pragma once
// Runs the game without a window on a deterministic clock: a fixed frame delta, scripted input.
#include <functional>
#include <string>
#include <vector>

#include "engine/backend/Backend.hpp"
#include "engine/backend/headless/Harness.hpp"

namespace engine {

struct HeadlessOptions {
  double dt = 1.0 / 60.0;
  long frames = -1;     // run this many frames after the script, if set
  double seconds = -1;  // or this long
  std::vector<ScriptLine> script;
  std::string scriptFile;
  std::string dumpFile;  // written at exit
  // Run instead of (after) the script: a program that drives the game itself (the autoplay bot).
  std::function<int(ScriptDriver&)> program;
};

// The backend of the scripted runs: no surface, no sound device, input only from the script.
class HeadlessRunner : public ScriptDriver, public Backend {
 public:
  // The runtime comes with Run.
  explicit HeadlessRunner(HeadlessOptions options);
  // Bound to a runtime ahead, for Run() and for callers that step it themselves.
  HeadlessRunner(Runtime& runtime, HeadlessOptions options);

  bool Start() override { return true; }
  bool Interactive() const override { return false; }
  AudioSinkKind AudioSink() const override { return AudioSinkKind::NONE; }
  // Runs the script, then the frames asked for; returns the process exit code.
  int Run(Runtime& runtime, const Framebuffer& framebuffer) override;
  // The same on the runtime bound at construction; 2 when there is none.
  int Run();
  // Called after every frame (the app hangs rendering side effects and the null audio sink here).
  std::function<void(double)> afterFrame;

  Runtime& GetRuntime() override { return *runtime_; }
  void Step() override;
  double FrameDelta() const override { return options_.dt; }
  glm::ivec2 ScreenSize() const override;

 private:
  // The script pushes its input itself, and pictures are saved only when the script asks.
  void PollInput(Runtime&, const RenderTexture*) override {}
  void Present(const RenderTexture&) override {}
  void Quit() override { quitRequested = true; }

  Runtime* runtime_ = nullptr;
  Framebuffer framebuffer_ = []() -> RenderTexture* { return nullptr; };
  HeadlessOptions options_;
};

}  // namespace engine
