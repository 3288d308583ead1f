#pragma once
// The starting point for the next platform. Copy this folder under the platform's name, rename the
// class, and replace each PLATFORM note with the platform's own calls (PlatformBackend, at the end
// of the .cpp, included); then add the folder in engine/backend/CMakeLists.txt for the builds that
// target it, and link its library in app/CMakeLists.txt in place of engine_backend_sdl. The game
// needs nothing else: app/Game.cpp asks engine::PlatformBackend for whatever backend the build
// links.
//
// As it stands it runs on a fixed step, shows frames on a surface in memory and takes touches that
// its caller queues: the tests drive it that way, which keeps the template compiling and true.
#include <vector>

#include "engine/backend/Backend.hpp"
#include "engine/core/Input.hpp"

namespace engine {

class TemplateBackend : public Backend {
 public:
  TemplateBackend(int surfaceWidth, int surfaceHeight, double dt = 1.0 / 60.0);

  // PLATFORM: open the window or view and its surface here; log why and return false when the
  // platform refuses.
  bool Start() override;
  // PLATFORM: true for a platform a player sits at (wall-clock frames, a fresh seed each start).
  bool Interactive() const override { return true; }
  // PLATFORM: DEVICE once engine/audio's AudioSink::Open plays on the platform's sound output.
  AudioSinkKind AudioSink() const override { return AudioSinkKind::NONE; }
  // PLATFORM: a platform that owns its loop (a browser, a phone's view) registers a per-frame
  // callback that calls Pump, returns at once and answers true in KeepsRunning; one that lets the
  // game loop, loops here until the game quits, as below.
  int Run(Runtime& runtime, const Framebuffer& framebuffer) override;

  // Stands in for the platform's event queue: a touch at a surface point, top-left origin.
  void Touch(InputEvent::Kind kind, float x, float y) { queued_.push_back({kind, x, y}); }
  int FramesShown() const { return shown_; }

 protected:
  // PLATFORM: drain the platform's events; pointers go through the letterbox into framebuffer
  // pixels, the back button becomes KEY_BACK, losing the foreground SetApplicationPause(true).
  void PollInput(Runtime& runtime, const RenderTexture* frame) override;
  // PLATFORM: copy the frame onto the surface (rows run bottom to top; see sdl/'s DrawLetterboxed).
  void Present(const RenderTexture& frame) override;
  // PLATFORM: close the window, or cancel the host's frame callback.
  void Quit() override;

 private:
  struct Touched {
    InputEvent::Kind kind;
    float x, y;
  };
  int surfaceWidth_, surfaceHeight_;
  double dt_;
  std::vector<Touched> queued_;
  int shown_ = 0;
};

}  // namespace engine
