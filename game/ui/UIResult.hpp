#pragma once
// The result screen after every level (and, as a second instance, the end-of-stage screen): the
// target picture beside the player's snapshot, the match percentage with a graded compliment, and
// the retry offer after a rewarded video for results of 50 percent or less, and a button that
// shares the player's page as a picture.
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/anim/Animator.hpp"
#include "engine/assets/Reflect.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/services/SocialMedia.hpp"

namespace game {

class UIResult : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Button>> nextStage;
  engine::Ref<engine::Button> watchAds;
  engine::Ref<engine::Text> completeText;
  engine::Ref<engine::Text> percentageText;
  engine::Ref<engine::Image> completePanel;
  engine::Ref<engine::Object> failPanel;
  std::vector<glm::vec4> dimmerColor;
  engine::Ref<engine::Image> dimmer;
  std::vector<engine::Ref<engine::Image>> compareImage;
  // The title and stars over a page that passed, and the ones over a page of 50 % or less.
  engine::Ref<engine::Object> successHeader;
  engine::Ref<engine::Object> failHeader;
  // On the end-of-stage screen: the stage's pages 1 to 3 from the album (each in a frame, its parent).
  std::vector<engine::Ref<engine::Image>> stagePages;
  // Shares the page the player just made (as the album keeps it) as a PNG picture.
  engine::Ref<engine::Button> share;

  ENGINE_REFLECT(UIResult, nextStage, watchAds, completeText, percentageText, completePanel, failPanel,
                 dimmerColor, dimmer, compareImage, successHeader, failHeader, stagePages, share)

  // The compliment for a completion, by band (low up to 50, middle up to 80, high above) and draw.
  static const char* GradeText(float completion, int draw);
  static std::string FinalText(int currStage, int stage);

  void OnFirstFrame() override;
  void EnableUIResult();
  void EnableUIFinalResult();
  void NextStage();
  void WatchAds();
  void Home();
  void Share();

 private:
  void ShowHeader(bool passed);
  // The player's page is shown as a keepsake: beside the target where there is one, else alone,
  // centred and larger.
  void PlaceKeepsake(bool alone);
  glm::vec2 keepsakePosition_{0.0f};
  bool keepsakeAuthored_ = false;
  engine::Ref<engine::Animator> anim;
  std::optional<SocialMedia> social_;
};

}  // namespace game
