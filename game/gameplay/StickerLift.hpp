#pragma once
// How a sticker feels in the hand. Picked up, it rises a little above the fingertip (so the finger
// does not hide it), grows by about an eighth and casts a soft shadow; an accepted drop settles
// with a small squash; a refused one glides back to its resting spot while the page's allowed
// area flashes and the stretch of its edge that the sticker reached across shows in red. While a sticker is
// held the allowed area shows softly, and the lifted sticker turns red only over a place it cannot be dropped
// (never over the pencil case it comes from). Only the look changes: the sticker's own sprite and colliders
// stay as they are, and a stand-in copy shows the lifted sticker.
#include <glm/glm.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace game {

class AreaFlash;
class PlayerControl;

class StickerLift : public engine::Behaviour {
 public:
  // World units the sticker is held above the point it was gripped by, and its size while held.
  static constexpr float LIFT = 0.7f;
  static constexpr float HELD_SCALE = 1.12f;
  static constexpr float RISE_SECONDS = 0.12f;
  static constexpr float SETTLE_SECONDS = 0.22f;
  static constexpr float GLIDE_SECONDS = 0.3f;

  void Attach(PlayerControl* control, engine::SpriteRenderer* sprite);
  void PickUp();
  // Where the held sticker sits relative to the grip point.
  glm::vec3 Offset() const;
  // The sticker is let go: it shows as itself again, at rest size (a snapshot taken now sees it so).
  void Release();
  // After an accepted drop: the small squash.
  void Settle();
  // After a refused drop: back to `to`, with the allowed area flashing.
  void GlideBack(glm::vec3 to);
  // A refused drop is still on its way back.
  bool Gliding() const { return phase_ == Phase::GLIDE; }

  void OnLateFrame() override;

  // The colour the player sees the sticker in: the lifted copy's while it shows, else its own.
  glm::vec4 ShownColor() const;
  // How strongly the allowed area of the page in play shows (its glow's alpha; 0 when hidden).
  static float AllowedAreaShown();
  // The stretches of the allowed area's edges lit by the last refusal, in world units.
  struct LitEdge {
    const char* side;
    glm::vec2 min, max;
  };
  static std::vector<LitEdge> LitEdges();

 private:
  enum class Phase { REST, HELD, SETTLE, GLIDE };
  void Show(bool copy);
  // The allowed areas of the page in play, each with its glow (made on first use).
  std::vector<AreaFlash*> AllowedAreas() const;
  // The tint of the sticker in hand.
  glm::vec4 HeldColor() const;
  bool OverPencilCase() const;
  // The world box (lowest, highest corner) of the sticker's trigger, where its overlaps are judged.
  std::optional<std::pair<glm::vec2, glm::vec2>> Bounds() const;

  Phase phase_ = Phase::REST;
  float seconds_ = 0.0f;
  engine::Ref<PlayerControl> control_;
  engine::Ref<engine::SpriteRenderer> sprite_, held_, shadow_;
};

}  // namespace game
