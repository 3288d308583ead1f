#pragma once
// Lowers the rendering resolution once per run on slow devices: after the menu is up it measures
// the frame rate for 3 seconds and scales the screen to the rate against a 30 fps target, between
// 40 % and 100 % of the native size, the safe-area insets with it. The native size follows the
// device: a resize or a rotation keeps the scale on the new size.
#include "engine/assets/Reflect.hpp"
#include "engine/ui/Text.hpp"

namespace game {

class ScreenOptimizer : public engine::Behaviour {
 public:
  int scrWidth = 0;
  int scrHeight = 0;
  bool checkFPS = false;
  float deltaTime = 0.0f;
  float t = 0.0f;
  float fps = 0.0f;
  bool scrn = false;
  float aFps = 0.0f;
  int fCount = 0;
  engine::Ref<engine::Text> fpsText, avgFpsText, reso, resoAfter;
  ENGINE_REFLECT(ScreenOptimizer, fpsText, avgFpsText, reso, resoAfter)

  // The scale for a measured frame rate: ceil(fps) / 30 within 0.4 and 1.
  static float ScaleFor(float framesPerSecond);

  void CheckFPS() { checkFPS = true; }
  void ChangeResolutionTo75();
  void ChangeResolution50();
  void ChangeResolutionNormal();
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void ChangeScreenResolution(float framesPerSecond);
  void SetScale(float scale);
  // A resolution set by hand, shown with its share of the native size.
  void SetManualScale(float scale, const char* percent);
  // The native size and insets: the screen's now, and again whenever the device reports a change.
  void TakeNativeSize();
  int insetTop_ = 0, insetBottom_ = 0;  // at the native size
  float scale_ = 1.0f;                  // the share of the native size asked for last
  int deviceChanges_ = 0;               // the device's changes seen so far
};

}  // namespace game
