#pragma once
// Draws the advertisement stand-in's test advertisements over the game in a window: a clearly
// marked full-screen interstitial or rewarded video with its countdown and a close button, and the
// bottom banner. The close button closes the advertisement through the stand-in.
#include <optional>

#include "engine/core/Runtime.hpp"
#include "engine/ui/UiRect.hpp"

namespace app {

// Where the banner advertisement shows on the screen, in pixels (as the overlay draws it in a
// window), or nothing while none shows.
std::optional<engine::UiRect> BannerScreenRect();

class AdOverlay : public engine::System {
 public:
  void Animate() override;

 private:
  void Build(bool rewarded);
  void Clear();
  void UpdateBanner();
  engine::Ref<engine::Object> root_;
  engine::Ref<engine::Object> banner_;
  engine::Ref<engine::Object> countdown_;
  bool rewarded_ = false;
};

// Shows a panel with the title and a placeholder frame while a video player plays (the desktop
// build plays no video), with a close button that stops it.
class VideoOverlay : public engine::System {
 public:
  void Animate() override;

 private:
  engine::Ref<engine::Object> root_;
  engine::Ref<engine::Component> player_;
};

// Adds buttons that show a test interstitial and a test rewarded video to the widget demo.
void AddAdButtonsToWidgetDemo();

}  // namespace app
