/*
 * Turns a run of frame times into a single resolution change. While checkFPS is set, OnFrame
 * smooths the frame time, and after three seconds it hands the resulting rate to
 * ChangeScreenResolution. That method and the manual presets both go through SetScale, which
 * multiplies the stored native size and not the current one, so repeated changes do not compound.
 * TakeNativeSize therefore has to run before SetScale.
 */
#include "game/feedback/ScreenOptimizer.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Application.hpp"
#include "engine/core/Time.hpp"
#include "game/core/KVX.hpp"

namespace game {

namespace {
std::string Number(float v) {
  return KVX::Text(v);
}
}  // namespace

float ScreenOptimizer::ScaleFor(float framesPerSecond) {
  // 17.2 fps rounds up to 18 and gives 0.6; 10 fps gives 0.33, raised to 0.4; 45 fps gives 1.5,
  // held at 1.
  float scale = std::ceil(framesPerSecond) / 30.0f;
  return std::max(0.4f, std::min(1.0f, scale));
}

void ScreenOptimizer::OnFirstFrame() {
  TakeNativeSize();
}

void ScreenOptimizer::TakeNativeSize() {
  deviceChanges_ = engine::Screen::DeviceChanges();
  scrWidth = engine::Screen::Width();
  scrHeight = engine::Screen::Height();
  insetTop_ = engine::Screen::InsetTop();
  insetBottom_ = engine::Screen::InsetBottom();
  if (reso) reso->text = "Resolution\n" + std::to_string(scrWidth) + "x" + std::to_string(scrHeight);
}

void ScreenOptimizer::OnFrame() {
  // A resized or turned screen is the new native size; a lowered resolution stays lowered on it.
  if (engine::Screen::DeviceChanges() != deviceChanges_) {
    TakeNativeSize();
    if (scale_ < 1.0f) SetScale(scale_);
  }
  if (!checkFPS) return;
  float frame = engine::Time::DeltaTime();
  t += frame;
  // Each frame closes a tenth of the gap to the newest time. Starting from zero, a first frame of
  // 0.05 s gives 0.005, shown as 200 fps, and the value then settles towards 20.
  deltaTime += (frame - deltaTime) * 0.1f;
  fps = deltaTime > 0.0f ? 1.0f / deltaTime : 0.0f;
  if (fpsText) fpsText->text = "FPS: " + std::to_string(static_cast<int>(std::ceil(fps)));
  if (!scrn) {
    aFps += fps;
    fCount += 1;
  }
  if (t >= 3.0f && !scrn) {
    KVX::LogWarning("FPS Checking: " + std::to_string(static_cast<int>(std::ceil(fps))) + " | For 3 seconds");
    // This latch stays set, so a later CheckFPS call only refreshes the readout and cannot rescale
    // again.
    scrn = true;
    checkFPS = false;
    ChangeScreenResolution(fps);
  }
}

void ScreenOptimizer::ChangeScreenResolution(float framesPerSecond) {
  // The average is only logged and displayed; the scale comes from the smoothed rate passed in.
  float average = fCount > 0 ? aFps / static_cast<float>(fCount) : 0.0f;
  KVX::LogWarning("Average FPS: " + Number(average));
  float scale = ScaleFor(framesPerSecond);
  KVX::LogWarning("Screen changed to scale " + Number(scale) + "x");
  SetScale(scale);
  if (avgFpsText) avgFpsText->text = "AVGFPS:\n" + Number(average);
  if (resoAfter)
    resoAfter->text = "ResoAfter\n" + std::to_string(engine::Screen::Width()) + "x" +
                      std::to_string(engine::Screen::Height());
}

void ScreenOptimizer::SetScale(float scale) {
  scale_ = scale;
  engine::Screen::SetResolution(static_cast<int>(std::ceil(scale * static_cast<float>(scrWidth))),
                                static_cast<int>(std::ceil(scale * static_cast<float>(scrHeight))));
  // The insets are framebuffer pixels too: the notch covers the same share of a smaller picture.
  // Rounded up, so a control never creeps under it.
  engine::Screen::SetInsets(static_cast<int>(std::ceil(scale * static_cast<float>(insetTop_))),
                            static_cast<int>(std::ceil(scale * static_cast<float>(insetBottom_))));
}

void ScreenOptimizer::SetManualScale(float scale, const char* percent) {
  SetScale(scale);
  if (resoAfter)
    resoAfter->text = "ResoAfter\n" + std::to_string(engine::Screen::Width()) + "x" +
                      std::to_string(engine::Screen::Height()) + "\n" + percent;
}

void ScreenOptimizer::ChangeResolutionTo75() {
  SetManualScale(0.75f, "75%");
}
void ScreenOptimizer::ChangeResolution50() {
  SetManualScale(0.5f, "50%");
}
void ScreenOptimizer::ChangeResolutionNormal() {
  SetManualScale(1.0f, "100%");
}

}  // namespace game
