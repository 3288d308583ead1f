#pragma once
// The desktop window: a resizable portrait window that shows the framebuffer letterboxed, turns
// mouse and touch into the one pointer and Escape or the back key into key 27, and reports focus
// loss and minimising as the application pause. F11 toggles fullscreen, F12 saves a screenshot.
#include <functional>
#include <string>

#include "engine/core/Runtime.hpp"
#include "engine/render/RenderTexture.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace engine {

class SdlWindow {
 public:
  SdlWindow(int width, int height, const std::string& title);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  bool Open() const { return window_ != nullptr; }
  // Runs frames on the wall clock until the game quits or the window closes; `framebuffer` gives
  // the picture to show after each frame.
  int Run(Runtime& runtime, const std::function<RenderTexture*()>& framebuffer, const std::string& dataDir);

  // Window pixels to framebuffer pixels (bottom-left origin) through the letterbox.
  static bool MapToFramebuffer(int windowX, int windowY, int windowW, int windowH, int frameW, int frameH,
                               float& outX, float& outY);

 private:
  void Handle(const SDL_Event& event, Runtime& runtime, RenderTexture* frame, const std::string& dataDir);
  void Present(const RenderTexture& frame);
  void SaveScreenshot(const RenderTexture& frame, const std::string& dataDir);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureW_ = 0;
  int textureH_ = 0;
  long fingerId_ = -1;
  bool minimised_ = false;
  bool focused_ = true;
};

}  // namespace engine
