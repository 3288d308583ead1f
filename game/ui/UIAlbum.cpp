/*
 * Shows the album one stage at a time, with a viewer that opens a single page larger and can share
 * it. Open remembers the state to return to and calls ShowStage, which fills the slots; OpenPage
 * and CloseViewer keep shownLevel_, where 0 means the viewer is closed, and Share and Back act on
 * it.
 */
#include "game/ui/UIAlbum.hpp"

#include <cmath>

#include "engine/ui/RectTransform.hpp"
#include "game/core/Const.hpp"
#include "game/feedback/AudioManager.hpp"
#include "game/ui/Album.hpp"
#include "game/ui/UIManager.hpp"

namespace game {

namespace {

void Accept() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::ACCEPT);
  Haptic(HAPTICS::LIGHT);
}

// The largest size of the picture's proportions that fits the box.
glm::vec2 Fit(const engine::SpriteAsset& sprite, glm::vec2 box) {
  const glm::vec2 size = sprite.sprite.Size();
  if (size.x <= 0.0f || size.y <= 0.0f) return box;
  // The smaller ratio wins, so both sides fit: a 400 by 200 picture in a 300 by 300 box is scaled
  // by 0.75 to 300 by 150. Small pictures are scaled up the same way.
  const float scale = std::min(box.x / size.x, box.y / size.y);
  return size * scale;
}

// Shows a picture in an image widget kept within the box its template gave it.
void ShowPicture(engine::Image& image, std::shared_ptr<engine::SpriteAsset> sprite, glm::vec2& box) {
  auto* rect = image.GetObject()->GetComponent<engine::RectTransform>();
  // The template's size is recorded once, while the box is still zero, because the rect is
  // overwritten with the fitted size below. Measuring again would fit each new picture into the
  // last one's shape.
  if (rect && box.x <= 0.0f) box = rect->sizeDelta;
  image.sprite = std::move(sprite);
  image.GetObject()->SetActive(image.sprite != nullptr);
  if (rect && image.sprite) rect->sizeDelta = Fit(*image.sprite, box);
}

}  // namespace

std::string UIAlbum::Caption(const AlbumPage& page) {
  std::string name = page.level == 4 ? "BONUS" : "PAGE " + std::to_string(page.level);
  if (!page.scored) return name;
  // A negative match is shown as 0%.
  return name + "  " + std::to_string(static_cast<long>(std::lround(std::max(page.match, 0.0f)))) + "%";
}

void UIAlbum::OnFirstFrame() {
  if (!anim) anim = GetObject()->GetComponent<engine::Animator>();
  if (back) back->onClick += ([this] { Back(); });
  if (prevStage)
    prevStage->onClick += ([this] {
      Accept();
      ShowStage(stage_ - 1);
    });
  if (nextStage)
    nextStage->onClick += ([this] {
      Accept();
      ShowStage(stage_ + 1);
    });
  if (share) share->onClick += ([this] { Share(); });
  if (closeViewer) closeViewer->onClick += ([this] { Back(); });
  // Slot i holds level i + 1; the index is captured by value, as the loop variable is gone when
  // the click comes.
  for (std::size_t i = 0; i < slots.size(); ++i)
    if (slots[i].button) slots[i].button->onClick += ([this, i] { OpenPage(static_cast<int>(i) + 1); });
}

void UIAlbum::Open(int stage, UISTATE from) {
  from_ = from;
  CloseViewer();
  ShowStage(stage);
}

void UIAlbum::ShowStage(int stage) {
  // Clamping lets the arrows pass stage_ - 1 or + 1 without a check of their own.
  stage_ = std::clamp(stage, 1, Const::TOTAL_STAGE);
  const Album& album = Album::Current();
  if (stageTitle) stageTitle->text = "STAGE " + std::to_string(stage_);
  if (progressText) progressText->text = std::to_string(album.Done(stage_)) + "/3 PAGES";
  if (prevStage) prevStage->interactable = stage_ > 1;
  if (nextStage) nextStage->interactable = stage_ < Const::TOTAL_STAGE;
  // New entries start at zero, which ShowPicture reads as not yet measured; sizes already measured
  // are kept.
  boxes_.resize(slots.size(), glm::vec2(0.0f));
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const int level = static_cast<int>(i) + 1;
    const AlbumSlot& slot = slots[i];
    // The first stage has no bonus page.
    if (slot.button) slot.button->GetObject()->SetActive(!(stage_ == 1 && level == 4));
    const AlbumPage* page = album.Find(stage_, level);
    auto picture = page ? album.Picture(*page, 300) : nullptr;
    if (slot.picture) ShowPicture(*slot.picture, picture, boxes_[i]);
    // A kept page whose picture cannot be read still has its caption but cannot be opened.
    if (slot.button) slot.button->interactable = picture != nullptr;
    if (slot.caption)
      slot.caption->text = page         ? Caption(*page)
                           : level == 4 ? std::string("BONUS")
                                        : "PAGE " + std::to_string(level);
  }
}

void UIAlbum::OpenPage(int level) {
  if (!UIManager::ActionAllowed()) return;
  const Album& album = Album::Current();
  const AlbumPage* page = album.Find(stage_, level);
  // The picture is loaded before anything changes, so a failure leaves the viewer closed and
  // silent.
  auto picture = page ? album.Picture(*page) : nullptr;
  if (!picture) return;
  Accept();
  shownLevel_ = level;
  if (viewerImage) ShowPicture(*viewerImage, picture, viewerBox_);
  if (viewerCaption) viewerCaption->text = "STAGE " + std::to_string(stage_) + "  " + Caption(*page);
  if (viewer) viewer->SetActive(true);
}

void UIAlbum::CloseViewer() {
  shownLevel_ = 0;
  if (viewer) viewer->SetActive(false);
  if (viewerImage) viewerImage->sprite = nullptr;
}

void UIAlbum::Share() {
  if (!UIManager::ActionAllowed() || shownLevel_ == 0) return;
  const Album& album = Album::Current();
  const AlbumPage* page = album.Find(stage_, shownLevel_);
  if (!page) return;
  // Shares the picture as the file holds it, not the sprite on screen.
  const std::vector<std::uint8_t> png = album.PictureTexture(*page).EncodePng();
  if (png.empty()) return;
  Accept();
  if (!social_) social_.emplace();
  social_->SharePicture(png);
}

void UIAlbum::Back() {
  if (!UIManager::ActionAllowed()) return;
  Accept();
  // With the viewer open, the first press only closes it; the next one leaves the album.
  if (shownLevel_ != 0) {
    CloseViewer();
    return;
  }
  if (UIManager* ui = UIManager::Instance()) ui->UIState(from_, 0.0f);
}

}  // namespace game
