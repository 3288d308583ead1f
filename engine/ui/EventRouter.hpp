#pragma once
// Routes the pointer to the widgets, in the frame's input step. Widgets draw in hierarchy order (a
// later sibling over an earlier one, canvases by sorting order); a press goes to the frontmost
// raycast target under the pointer, so a full-screen raycast target (the input blocker) swallows
// every press, and inactive or disabled widgets take nothing. From the widget hit, the nearest
// enabled selectable (itself or an ancestor) is pressed if it is interactable; the pointer coming
// up over it again clicks it. When the pointer moves DRAG_THRESHOLD canvas units from where it went
// down and a scroll view is at or above the widget hit, the drag goes to the scroll view's object
// (drag begin, drag while moving, drag end on release) and the press is cancelled.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/ui/UiRect.hpp"

namespace engine {

class Canvas;
class Graphic;
class ScrollRect;
class Selectable;

// An active object under an enabled root canvas, with the part of the screen (pixels) that the
// masks above it leave visible.
struct WidgetSlot {
  Object* object = nullptr;
  UiRect clip;
};

class EventRouter : public System {
 public:
  static constexpr float DRAG_THRESHOLD = 20.0f;

  // The router of a runtime, added when it has none.
  static EventRouter& Ensure(Runtime& runtime);

  void Input() override;
  void Render() override;

  // Over the current runtime:
  // Enabled root canvases in drawing order.
  static std::vector<Canvas*> RootCanvases();
  // Every active widget object in drawing order, back to front.
  static std::vector<WidgetSlot> Widgets();
  // The frontmost raycast target at a screen point (pixels, bottom-left origin), or null.
  static Graphic* HitTest(glm::vec2 screenPoint);
  // Whether a widget takes a press at this screen point (colliders then do not get it).
  static bool TakesPress(glm::vec2 screenPoint) { return HitTest(screenPoint) != nullptr; }
  // Brings every canvas's transforms in step with its layout.
  static void ApplyLayout();

 private:
  void Press(glm::vec2 position);
  void Move(glm::vec2 position, glm::vec2 delta);
  void Release(glm::vec2 position);
  enum class DragStep { BEGIN, DRAG, END };
  void SendDrag(DragStep step, glm::vec2 position, glm::vec2 delta);

  Ref<Selectable> pressed_;
  Ref<ScrollRect> dragCandidate_;
  bool dragging_ = false;
  glm::vec2 pressPosition_{0.0f};
};

}  // namespace engine
