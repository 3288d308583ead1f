#pragma once
// The drag tutorial's demonstration: while its hint shows, a hand picks up a faint copy of the
// first sticker in the pencil case and carries it to its spot on the page, over and over, until
// the player takes the sticker.
#include "engine/assets/Reflect.hpp"
#include "engine/ui/Image.hpp"

namespace game {

class TutorialHand : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> hand;
  engine::Ref<engine::Image> ghost;
  ENGINE_REFLECT(TutorialHand, hand, ghost)

  // One showing: appear on the sticker, carry it, let go, fade.
  static constexpr float LOOP_SECONDS = 2.2f;

  void OnEnable() override;
  void OnDisable() override;
  void OnLateFrame() override;

 private:
  void Show(bool shown);
  float seconds_ = 0.0f;
};

}  // namespace game
