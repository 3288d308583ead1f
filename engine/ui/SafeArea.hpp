#pragma once
// Keeps a widget's rectangle clear of the screen's top and bottom insets (Screen::InsetTop and
// InsetBottom): on a screen's root it moves the bottom edge up and the top edge down by the insets,
// so buttons and texts never sit under a notch or a system bar. With `bleed` set it does the
// opposite, for a backdrop inside such a root that should still reach the screen's edges.
// The rectangle as authored is the one without insets; each frame re-applies them, so a change of
// insets or resolution takes effect on the next frame.
#include <glm/glm.hpp>

#include "engine/assets/Reflect.hpp"
#include "engine/core/Component.hpp"

namespace engine {

class SafeArea : public Behaviour {
 public:
  bool bleed = false;
  ENGINE_REFLECT(SafeArea, bleed)

  // Applied as the widget shows, so its first frame is already clear of the insets.
  void OnEnable() override;
  void OnLateFrame() override;
  // Applies the current insets to the rectangle now.
  void Apply();

 private:
  glm::vec2 authoredPosition_{0.0f};
  glm::vec2 authoredSize_{0.0f};
  glm::vec2 applied_{0.0f};  // the bottom and top insets applied last, canvas units
  bool appliedBleed_ = false;
  bool captured_ = false;
};

}  // namespace engine
