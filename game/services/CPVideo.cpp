/*
 * Fills in the title, link and video before the panel is activated and raised; the title text and
 * the player may be unset, in which case their steps are skipped.
 */
#include "game/services/CPVideo.hpp"

#include "engine/platform/UrlOpener.hpp"

namespace game {

void CPVideo::Play(const std::string& title, const std::string& urlVideo, const std::string& clickedUrl) {
  if (gameTitle) gameTitle->text = title;
  urlClicked = clickedUrl;
  if (videoPlayer) {
    videoPlayer->url = urlVideo;
    videoPlayer->Play();
  }
  GetObject()->SetActive(true);
  GetObject()->SetAsLastSibling();
}

void CPVideo::Clicked() {
  if (!urlClicked.empty()) engine::UrlOpener::Open(urlClicked);
}

void CPVideo::Stop() {
  if (videoPlayer) videoPlayer->Stop();
  GetObject()->SetActive(false);
}

}  // namespace game
