#pragma once
// A level's filling phase: hold on the area to charge the gauge for a second, keep holding to grow
// the fill in the chosen colour, release to have the covered share measured and scored.
#include <glm/glm.hpp>

#include "engine/assets/Reflect.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Image.hpp"

namespace game {

class CheckPixel;

class FillingSprite : public engine::Behaviour {
 public:
  float sizeAreaParent = 0.0f;
  float sizeAreaFilling = 0.0f;
  bool checkDone = false;
  engine::Ref<engine::Image> fillBar;
  engine::Ref<engine::SpriteRenderer> fillingSprite;
  engine::Ref<engine::Object> fillingPos;
  engine::Ref<engine::Object> penPos;
  bool canFill = false;
  engine::Ref<CheckPixel> checkPixel;
  float fillingSpeed = 0.02f;
  ENGINE_REFLECT(FillingSprite, fillBar, fillingSprite, fillingPos, penPos, checkPixel, fillingSpeed)

  float CompletionArea() const;
  void OnEnable() override;
  void OnFrame() override;

 private:
  void PlacePen();
  void ResetGauge();
  bool isClick = false;
  bool holding = false;  // the press under way began on the page while it was in play
  glm::vec3 lastPos{0.0f};
};

}  // namespace game
