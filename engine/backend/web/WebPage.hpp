#pragma once
// The browser page: shows the framebuffer in the page's canvas, turns touch and mouse into the one
// pointer (the first finger only), Escape and the browser's back into key 27, the page being hidden
// into the application pause, shared pictures into the browser's share sheet, and runs a frame on
// each animation frame at the game's frame rate.
// The canvas and its listeners are set up by the page's script (page.js, beside this file); this
// side feeds the runtime and paints.
#include "engine/backend/Backend.hpp"

namespace engine {

class WebPage : public Backend {
 public:
  bool Start() override { return true; }
  bool Interactive() const override { return true; }
  AudioSinkKind AudioSink() const override { return AudioSinkKind::DEVICE; }
  // Starts the frame loop and returns; the browser then calls every frame. The runtime and what
  // `framebuffer` reads live as long as the page. Each frame the page copies into the canvas only
  // the part of the framebuffer that the render system redrew.
  int Run(Runtime& runtime, const Framebuffer& framebuffer) override;
  bool KeepsRunning() const override { return true; }

  // The time the runtime's frames took, averaged over the last FRAME_WINDOW frames, in ms.
  static double FrameMilliseconds();
  static constexpr int FRAME_WINDOW = 60;

 private:
  // The page's listeners push input as it comes (the functions at the end of WebPage.cpp).
  void PollInput(Runtime&, const RenderTexture*) override {}
  void Present(const RenderTexture& frame) override;
  void Quit() override;
  static void Frame();
};

}  // namespace engine
