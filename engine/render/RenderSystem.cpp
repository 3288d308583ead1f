/*
 * Draws each active camera that has a target into it, and the main camera plus the overlays into
 * the screen. Render takes the cameras by depth and may finish with RenderScreen; both go through
 * RenderCamera, which refills the one shared draw list and hands it to the renderer. RenderScreen
 * brackets the camera and the overlays with BeginFrame and EndFrame, so the screen holds the new
 * picture only after EndFrame.
 */
#include "engine/render/RenderSystem.hpp"

#include <algorithm>
#include <chrono>
#include <fstream>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Drawable.hpp"
#include "engine/render/Material.hpp"

namespace engine {

namespace {
RenderSystem* current = nullptr;
}

RenderSystem::RenderSystem(int threads) : renderer_(threads), previous_(current) {
  current = this;
}

RenderSystem::~RenderSystem() {
  // Instances nest: the one that was current before takes over again, unless a newer one is
  // current now.
  if (current == this) current = previous_;
  if (frameTimesPath_.empty()) return;
  std::ofstream out(frameTimesPath_);
  for (const FrameTime& t : frameTimes_) out << t.frame << ' ' << t.milliseconds << ' ' << t.redrawn << '\n';
  if (!out) Log::Error("The frame times could not be written to " + frameTimesPath_);
}

RenderSystem* RenderSystem::Current() {
  return current;
}

void RenderSystem::RenderCamera(const Camera& camera, RenderTexture& target) {
  list_.Clear();
  CameraParams params = camera.Params();
  for (Drawable* drawable : Runtime::Current().FindObjectsOfType<Drawable>()) {
    if (!drawable->IsActiveAndEnabled()) continue;
    int layer = drawable->GetObject()->layer;
    // The range check comes first because shifting a 32-bit value by a negative count, or by 32 or
    // more, is undefined.
    if (layer < 0 || layer > 31 || !(params.cullingMask & (1u << layer))) continue;
    drawable->Draw(list_, params);
  }
  renderer_.Render(params, list_, target);
}

void RenderSystem::Render() {
  std::vector<Camera*> cameras = Runtime::Current().FindObjectsOfType<Camera>();
  // Cameras of equal depth keep the order the runtime listed them in.
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  for (Camera* camera : cameras)
    if (camera->IsActiveAndEnabled() && camera->targetTexture)
      RenderCamera(*camera, camera->targetTexture->texture);
  if (renderScreenEveryFrame) RenderScreen();
}

void RenderSystem::RenderScreen() {
  const auto start = std::chrono::steady_clock::now();
  if (screen_.Width() != engine::Screen::Width() || screen_.Height() != engine::Screen::Height()) {
    screen_.Resize(engine::Screen::Width(), engine::Screen::Height());
    renderer_.Retain(nullptr);
  }
  // Each frame redraws only what changed on the screen since the last.
  renderer_.Retain(&screen_);
  // The camera's pass and the overlays' are set up and drawn together by the render threads.
  renderer_.BeginFrame();
  Camera* main = Camera::Main();
  if (main) {
    RenderCamera(*main, screen_);
  } else {
    // Clear writes the pixels without the rasterizer knowing, so retaining has to stop first.
    renderer_.Retain(nullptr);
    screen_.Clear(BLACK);
  }
  for (auto& overlay : overlays_) overlay(screen_, renderer_);
  renderer_.EndFrame();
  // Without a main camera the whole screen was cleared, so all of it counts as redrawn.
  screenRedrawn_ = main ? renderer_.Redrawn() : Rasterizer::Region{0, 0, screen_.Width(), screen_.Height()};
  if (!frameTimesPath_.empty())
    frameTimes_.push_back(
        {Runtime::Current().GetClock().frameCount,
         std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
         renderer_.RedrawnShare()});
}

bool RenderSystem::RecordScreen(const std::string& path, std::string& error) {
  FrameRecording recording;
  recording.width = engine::Screen::Width();
  recording.height = engine::Screen::Height();
  renderer_.Record(&recording);
  RenderScreen();
  // The renderer holds only a pointer to the local recording, so it is unhooked before the
  // function returns.
  renderer_.Record(nullptr);
  return recording.Save(path, error);
}

}  // namespace engine
