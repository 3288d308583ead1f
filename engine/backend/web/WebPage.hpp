#pragma once
// The browser page: shows the framebuffer in the page's canvas, turns touch and mouse into the one
// pointer (the first finger only), Escape and the browser's back into key 27, the page being hidden
// into the application pause, shared pictures into the browser's share sheet, and runs a frame on
// each animation frame at the game's frame rate.
// The canvas and its listeners are set up by the page's script (page.js, beside this file); this
// side feeds the runtime and paints.
#include <functional>

#include "engine/core/Runtime.hpp"
#include "engine/render/Rasterizer.hpp"
#include "engine/render/RenderTexture.hpp"

namespace engine {

class WebPage {
 public:
  // Starts the frame loop and returns; the browser then calls every frame. The runtime and what
  // `framebuffer` reads live as long as the page; `redrawn` tells which part of the framebuffer the
  // frame changed, all the page copies into the canvas.
  static void Run(Runtime& runtime, std::function<RenderTexture*()> framebuffer,
                  std::function<Rasterizer::Region()> redrawn);

  // The time the runtime's frames took, averaged over the last FRAME_WINDOW frames, in ms.
  static double FrameMilliseconds();
  static constexpr int FRAME_WINDOW = 60;
};

}  // namespace engine
