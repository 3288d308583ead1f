/*
 * Plays a run on a fixed frame delta: the script lines first, then the optional program, then a
 * set number of frames or seconds, and last the dump file. An error or a quit request skips the
 * phases that remain, except the dump. Script commands get this object as their driver, so the
 * frames they ask for pass through Step too.
 */
#include "engine/backend/headless/HeadlessRunner.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/Assert.hpp"
#include "engine/core/Log.hpp"

namespace engine {

HeadlessRunner::HeadlessRunner(HeadlessOptions options) : options_(std::move(options)) {}

HeadlessRunner::HeadlessRunner(Runtime& runtime, HeadlessOptions options)
    : runtime_(&runtime), options_(std::move(options)) {}

glm::ivec2 HeadlessRunner::ScreenSize() const {
  return {Screen::Width(), Screen::Height()};
}

void HeadlessRunner::Step() {
  Pump(*runtime_, framebuffer_, options_.dt);
  if (afterFrame) afterFrame(options_.dt);
}

int HeadlessRunner::Run(Runtime& runtime, const Framebuffer& framebuffer) {
  runtime_ = &runtime;
  framebuffer_ = framebuffer;
  return Run();
}

int HeadlessRunner::Run() {
  if (!ENGINE_ASSERT(runtime_, "a runner is given its runtime before it runs")) return 2;
  int code = 0;
  for (const auto& line : options_.script) {
    if (quitRequested) break;
    std::string error;
    if (!line.command->run(*this, line.args, error)) {
      Log::Error(options_.scriptFile + ":" + std::to_string(line.line) + ": " + line.command->name + ": " +
                 error);
      code = 3;
      break;
    }
  }
  if (code == 0 && !quitRequested && options_.program) code = options_.program(*this);
  if (code == 0 && !quitRequested) {
    // A frame count wins over seconds when both are set.
    if (options_.frames >= 0)
      for (long i = 0; i < options_.frames && !quitRequested; ++i) Step();
    else if (options_.seconds >= 0)
      RunFor(options_.seconds);
  }
  if (!options_.dumpFile.empty()) {
    std::string error;
    if (!Harness::WriteDump(options_.dumpFile, error)) {
      Log::Error(error);
      // A failed dump sets 4 only on a run that was fine so far; an earlier 3 or the program's own
      // code is kept.
      if (code == 0) code = 4;
    }
  }
  return code;
}

}  // namespace engine
