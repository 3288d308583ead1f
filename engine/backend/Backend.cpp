/*
 * Drives one turn of the loop, fetching the framebuffer anew after the frame may have replaced it.
 */
#include "engine/backend/Backend.hpp"

namespace engine {

void Backend::Pump(Runtime& runtime, const Framebuffer& framebuffer, double dt) {
  PollInput(runtime, framebuffer());
  runtime.Frame(dt);
  if (RenderTexture* frame = framebuffer()) Present(*frame);
  if (runtime.QuitRequested()) Quit();
}

}  // namespace engine
