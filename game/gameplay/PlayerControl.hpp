#pragma once
// Moves a sticker with one finger and judges the drop: inside the allowed area and touching no
// other sticker or border stays; anything else flies back to the resting spot.
#include <glm/glm.hpp>

#include "engine/assets/Reflect.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace game {

class Item;
class StickerLift;

class PlayerControl : public engine::Behaviour {
 public:
  engine::Ref<engine::SpriteRenderer> sprite;
  bool insideArea = false;
  int collide = 0;

  ENGINE_REFLECT(PlayerControl, insideArea)

  bool IsComplete() const { return isComplete; }
  void IsComplete(bool value) { isComplete = value; }
  bool IsTutorial() const { return isTutorial; }
  void IsTutorial(bool value) { isTutorial = value; }
  game::Item* GetItem() const { return item.Get(); }
  bool CanDrag() const { return canDrag; }
  // The tint with nothing overlapping: grey while the drag tutorial holds the sticker back.
  glm::vec4 RestingColor() const;

  void OnFirstFrame() override;
  void OnEnable() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnPointerDown() override;
  void OnPointerDrag() override;
  void OnPointerUp() override;
  void ResetSticker();

 private:
  bool PointerAllowed() const;
  void CancelDrag();
  // Decides the drop on the overlaps of the sticker where it was let go.
  void Judge();
  // A sticker let go where no physics step has seen it yet is judged after the next one, when its
  // overlaps are those of the place it was dropped (a fast display runs frames without a step).
  engine::Task JudgeAfterStep();

  glm::vec3 offset{0.0f};
  glm::vec3 screenPoint{0.0f};
  glm::vec3 startPos{0.0f};
  glm::vec3 pickedUpAt{0.0f};  // where the drag under way began
  engine::Ref<engine::Rigidbody2D> rb2d;
  bool isDrag = false;
  bool isComplete = false;
  bool canDrag = false;
  bool isTutorial = false;
  bool movedSinceStep = false;  // dragged since the last physics step
  engine::TaskHandle judging;
  engine::Ref<game::Item> item;
  engine::Ref<StickerLift> lift;
};

}  // namespace game
