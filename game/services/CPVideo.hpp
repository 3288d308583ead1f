#pragma once
// The cross-promotion video panel: plays a promoted app's video with its title, and opens the
// app's link when clicked. Controls in the panel bind to Clicked and Stop.
#include <string>

#include "engine/assets/Reflect.hpp"
#include "engine/core/Component.hpp"
#include "engine/platform/VideoPlayer.hpp"
#include "engine/ui/Text.hpp"

namespace game {

class CPVideo : public engine::Behaviour {
 public:
  engine::Ref<engine::VideoPlayer> videoPlayer;
  std::string urlClicked;  // the link that Clicked opens
  engine::Ref<engine::Text> gameTitle;
  ENGINE_REFLECT(CPVideo, videoPlayer, urlClicked, gameTitle)

  // Shows the panel in front of its siblings and plays the video.
  void Play(const std::string& title, const std::string& urlVideo, const std::string& clickedUrl);
  // Opens the link with the platform's URL handler, unless it is empty (only https links open).
  void Clicked();
  // Stops the video and hides the panel.
  void Stop();
};

}  // namespace game
