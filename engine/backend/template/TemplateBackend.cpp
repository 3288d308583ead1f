#include "engine/backend/template/TemplateBackend.hpp"

#include <memory>
#include <string>

#include "engine/backend/Letterbox.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"

namespace engine {

TemplateBackend::TemplateBackend(int surfaceWidth, int surfaceHeight, double dt)
    : surfaceWidth_(surfaceWidth), surfaceHeight_(surfaceHeight), dt_(dt) {}

bool TemplateBackend::Start() {
  if (surfaceWidth_ > 0 && surfaceHeight_ > 0) return true;
  Log::Error("The surface has no size");
  return false;
}

int TemplateBackend::Run(Runtime& runtime, const Framebuffer& framebuffer) {
  // PLATFORM: frames of the wall clock's length, waiting for the display or the frame rate asked
  // for (Application::TargetFrameRate) in between.
  while (!runtime.QuitRequested()) Pump(runtime, framebuffer, dt_);
  return 0;
}

void TemplateBackend::PollInput(Runtime&, const RenderTexture* frame) {
  const int frameW = frame ? frame->Width() : Screen::Width();
  const int frameH = frame ? frame->Height() : Screen::Height();
  const Letterbox box = FitLetterbox(frameW, frameH, surfaceWidth_, surfaceHeight_);
  for (const Touched& t : queued_) {
    // A touch on a bar lands outside the picture, where nothing takes it.
    float x = 0, y = 0;
    box.ToFramebuffer(t.x, t.y, frameW, frameH, x, y);
    Input::Push({t.kind, {x, y}, 0});
  }
  queued_.clear();
}

void TemplateBackend::Present(const RenderTexture&) {
  ++shown_;
}

void TemplateBackend::Quit() {
  Log::Info("The game has quit after " + std::to_string(shown_) + " frames");
}

// The build that links this library runs the game in this backend. PLATFORM: make it from the
// settings (the surface's size in framebuffer pixels, the title, the data folder).
std::unique_ptr<Backend> PlatformBackend(const BackendSettings& settings) {
  return std::make_unique<TemplateBackend>(settings.width, settings.height);
}

}  // namespace engine
