#pragma once
// The album screen: the player's kept pages, one stage at a time (levels 1 to 3 and the bonus
// page), a tap on a page shows it large with a share button. Opened from the menu and from the
// stage select; going back returns to the screen it was opened from.
#include <optional>
#include <vector>

#include "engine/anim/Animator.hpp"
#include "engine/assets/Reflect.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/services/SocialMedia.hpp"
#include "game/ui/UISTATE.hpp"

namespace game {

struct AlbumPage;

// One page's place on the album's board.
struct AlbumSlot {
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Image> picture;
  engine::Ref<engine::Text> caption;
  ENGINE_REFLECT(AlbumSlot, button, picture, caption)
};

class UIAlbum : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Button> back, prevStage, nextStage, share, closeViewer;
  engine::Ref<engine::Text> stageTitle, progressText, viewerCaption;
  std::vector<AlbumSlot> slots;
  engine::Ref<engine::Object> viewer;
  engine::Ref<engine::Image> viewerImage;
  ENGINE_REFLECT(UIAlbum, anim, back, prevStage, nextStage, share, closeViewer, stageTitle, progressText,
                 viewerCaption, slots, viewer, viewerImage)

  void OnFirstFrame() override;
  // Shows a stage's pages; `from` is the screen that going back returns to.
  void Open(int stage, UISTATE from);
  void ShowStage(int stage);
  int Stage() const { return stage_; }
  void OpenPage(int level);
  void CloseViewer();
  void Share();
  // The back button and the back key: the large page first, then the screen it came from.
  void Back();

  // A page's caption: its level (or the bonus) and the match where it was scored.
  static std::string Caption(const AlbumPage& page);

 private:
  int stage_ = 1;
  int shownLevel_ = 0;
  UISTATE from_ = UISTATE::MENU;
  // The boxes the template gave the pictures (each shown picture keeps its proportions within).
  std::vector<glm::vec2> boxes_;
  glm::vec2 viewerBox_{0.0f};
  std::optional<SocialMedia> social_;
};

}  // namespace game
