#pragma once
// Runs the game without a window on a deterministic clock: a fixed frame delta, scripted input.
#include <functional>
#include <string>
#include <vector>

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

class HeadlessRunner : public ScriptDriver {
 public:
  HeadlessRunner(Runtime& runtime, HeadlessOptions options);

  // Runs the script, then the frames asked for; returns the process exit code.
  int Run();
  // Called after every frame (the app hangs rendering side effects and the null audio sink here).
  std::function<void(double)> afterFrame;

  Runtime& GetRuntime() override { return runtime_; }
  void Step() override;
  double FrameDelta() const override { return options_.dt; }
  glm::ivec2 ScreenSize() const override;

 private:
  Runtime& runtime_;
  HeadlessOptions options_;
};

}  // namespace engine
