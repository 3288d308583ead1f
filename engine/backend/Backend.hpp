#pragma once
// What a platform gives the game: a surface that shows the framebuffer, the player's input, a
// sound device and the loop of frames. Each folder here implements it: `sdl` the desktop window,
// `web` the browser page, `headless` the scripted runs; `template` is the commented starting point
// for the next platform.
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioSink.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/RenderTexture.hpp"

namespace engine {

// The picture to show after a frame (the render system's screen), or none yet.
using Framebuffer = std::function<RenderTexture*()>;

class Backend {
 public:
  virtual ~Backend() = default;

  // Opens what the platform shows the game in; false, with the reason logged, when it cannot.
  virtual bool Start() = 0;
  // Whether a player is there: frames follow the wall clock and each start plays differently.
  virtual bool Interactive() const = 0;
  // Where the mixer plays.
  virtual AudioSinkKind AudioSink() const = 0;
  // The frame pump: runs frames until the game quits and returns the exit code. A platform whose
  // host calls the frames (the browser) starts them and returns at once; see KeepsRunning.
  virtual int Run(Runtime& runtime, const Framebuffer& framebuffer) = 0;
  // Whether frames go on after Run has returned, so that the runtime must outlive its caller.
  virtual bool KeepsRunning() const { return false; }

 protected:
  // Turns the platform's pending input into Input events, in framebuffer pixels from the
  // bottom-left; `frame` is the picture the player sees (nullptr before the first one).
  virtual void PollInput(Runtime& runtime, const RenderTexture* frame) = 0;
  // Shows a finished frame.
  virtual void Present(const RenderTexture& frame) = 0;
  // The game has asked to end: the platform lets go of what the loop holds.
  virtual void Quit() {}

  // One turn of the pump, the same on every platform: the input, the frame of `dt` seconds, the
  // picture, and Quit once the game asks for it.
  void Pump(Runtime& runtime, const Framebuffer& framebuffer, double dt);
};

// What a platform backend is opened with.
struct BackendSettings {
  int width = 540;
  int height = 960;
  std::string title;
  std::string dataDir;  // where the platform keeps what the player saves by hand (screenshots)
};

// The backend that shows the game to a player on this build's platform: each platform's library
// defines it, and the build links one of them.
std::unique_ptr<Backend> PlatformBackend(const BackendSettings& settings);

}  // namespace engine
