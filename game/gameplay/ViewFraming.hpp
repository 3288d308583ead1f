#pragma once
// Frames the page and the pencil case, as the camera sees them in its play placement, between the
// HUD's hint row (under its top bar) and the banner advertisement's strip at the bottom, both
// clear of the screen's insets: the view is shrunk only as much as it must be and moved as little
// as it can be (the camera's lens), so no hint covers a sticker or the page and the banner covers
// no part of the pencil case, at any screen shape. The camera itself keeps its placements and
// fields of view.
#include <glm/glm.hpp>

#include "engine/core/Component.hpp"

namespace game {

class ViewFraming : public engine::Behaviour {
 public:
  // Screen pixels kept between the framed view and the strips around it.
  static constexpr float GAP = 6.0f;

  void OnLateFrame() override;

  // The lens (scale, shift) that frames the level in play on this screen; (1, 0) without a level.
  static glm::vec2 Lens();
  // The screen rows (bottom, top) between which the page and the pencil case are framed.
  static glm::vec2 ClearRows();
};

}  // namespace game
