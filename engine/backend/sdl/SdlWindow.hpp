#pragma once
// The desktop window: a resizable portrait window that shows the framebuffer letterboxed, turns
// mouse and touch into the one pointer and Escape or the back key into key 27, and reports focus
// loss and minimising as the application pause. F11 toggles fullscreen, F12 saves a screenshot.
//
// The picture goes straight into the window's own surface: no graphics context is made, which on
// a machine without a graphics card (a software GL) would cost more than the game's whole start.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/backend/Backend.hpp"

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

namespace engine {

class SdlWindow : public Backend {
 public:
  // `dataDir` is where F12 saves its screenshots.
  SdlWindow(int width, int height, const std::string& title, std::string dataDir = {});
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  bool Open() const { return window_ != nullptr; }
  bool Start() override { return Open(); }
  bool Interactive() const override { return true; }
  AudioSinkKind AudioSink() const override { return AudioSinkKind::DEVICE; }
  // Runs frames on the wall clock until the game quits or the window closes; `framebuffer` gives
  // the picture to show after each frame.
  int Run(Runtime& runtime, const Framebuffer& framebuffer) override;
  int Run(Runtime& runtime, const Framebuffer& framebuffer, const std::string& dataDir);

  // Window pixels to framebuffer pixels (bottom-left origin) through the letterbox.
  static bool MapToFramebuffer(int windowX, int windowY, int windowW, int windowH, int frameW, int frameH,
                               float& outX, float& outY);

  // Where red, green and blue sit in a 32-bit pixel of the window (bit shifts), and the bits set
  // in every pixel (an alpha channel, kept opaque).
  struct PixelLayout {
    int red = 16;
    int green = 8;
    int blue = 0;
    std::uint32_t opaque = 0;
  };
  // Draws the framebuffer (row 0 at the bottom, red in the lowest byte, alpha ignored) into 32-bit
  // window pixels, `pitch` bytes a row, scaled to fit with bilinear filtering and centred, with
  // bars in the window's background colour around it.
  static void DrawLetterboxed(const RenderTexture& frame, std::uint32_t* pixels, int width, int height,
                              int pitch, const PixelLayout& layout);

 private:
  void PollInput(Runtime& runtime, const RenderTexture* frame) override;
  void Present(const RenderTexture& frame) override;
  void Handle(const SDL_Event& event, Runtime& runtime, const RenderTexture* frame);
  void SaveScreenshot(const RenderTexture& frame);

  std::string dataDir_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* staging_ = nullptr;  // for a window whose pixels are not 8 bits a channel
  bool shown_ = false;              // a first frame has been presented
  long fingerId_ = -1;
  bool minimised_ = false;
  bool focused_ = true;
};

}  // namespace engine
