/*
 * Turns the frame's pointer state into presses, clicks and drags on widgets. The input step lays
 * out the canvases, then hit tests the back-to-front widget list from its end, so the first match
 * is the frontmost. Press records a selectable to click and a scroll view that may be dragged,
 * Move turns the press into a drag once the pointer has gone far enough, and Release finishes
 * whichever is under way and clears the state. Both candidates are held as Ref and checked at
 * every step, since either may be gone by then.
 */
#include "engine/ui/EventRouter.hpp"

#include <algorithm>

#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectMask.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Selectable.hpp"

namespace engine {

namespace {

// Passes over disabled components, so a disabled one does not hide an enabled one on the same
// object.
template <class T>
T* FirstActive(const Object& object) {
  for (T* c : object.GetComponents<T>())
    if (c->IsActiveAndEnabled()) return c;
  return nullptr;
}

// The nearest enabled selectable at or above an object.
Selectable* SelectableAbove(Object* object) {
  for (Object* o = object; o; o = o->Parent())
    if (Selectable* s = FirstActive<Selectable>(*o)) return s;
  return nullptr;
}

// The clip is passed by value, so a mask narrows it for its own object and those below but not for
// siblings. A rotated mask clips to its screen bounding box. An inactive object drops its whole
// subtree.
void Collect(Object& object, UiRect clip, std::vector<WidgetSlot>& out) {
  if (!object.ActiveSelf()) return;
  if (RectMask* mask = object.GetComponent<RectMask>(); mask && mask->Enabled())
    clip = clip.Intersect(RectTransform::RectOf(object).Transformed(RectTransform::LocalToScreenOf(object)));
  out.push_back({&object, clip});
  for (Object* child : object.Children()) Collect(*child, clip, out);
}

}  // namespace

EventRouter& EventRouter::Ensure(Runtime& runtime) {
  if (EventRouter* router = runtime.GetSystem<EventRouter>()) return *router;
  return *runtime.AddSystem<EventRouter>();
}

std::vector<Canvas*> EventRouter::RootCanvases() {
  std::vector<Canvas*> out;
  if (!Runtime::HasCurrent()) return out;
  for (Canvas* canvas : Runtime::Current().FindObjectsOfType<Canvas>())
    if (canvas->IsActiveAndEnabled() && canvas->IsRoot()) out.push_back(canvas);
  // The sort is stable, so canvases with equal sortingOrder keep the order in which they were
  // found.
  std::stable_sort(out.begin(), out.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

std::vector<WidgetSlot> EventRouter::Widgets() {
  std::vector<WidgetSlot> out;
  UiRect screen{glm::vec2(0.0f), Canvas::ScreenSize()};
  for (Canvas* canvas : RootCanvases()) Collect(*canvas->GetObject(), screen, out);
  return out;
}

Graphic* EventRouter::HitTest(glm::vec2 screenPoint) {
  std::vector<WidgetSlot> slots = Widgets();
  for (auto slot = slots.rbegin(); slot != slots.rend(); ++slot) {
    if (!slot->clip.Contains(screenPoint)) continue;
    std::vector<Graphic*> graphics = slot->object->GetComponents<Graphic>();
    // Graphics on one object are also tried last to first; one that fails a test lets the point
    // through to what lies behind.
    for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
      if ((*g)->raycastTarget && (*g)->IsActiveAndEnabled() && (*g)->Raycast(screenPoint)) return *g;
  }
  return nullptr;
}

void EventRouter::ApplyLayout() {
  for (Canvas* canvas : RootCanvases()) RectTransform::ApplyLayout(*canvas->GetObject());
}

void EventRouter::Input() {
  ApplyLayout();
  const InputState& input = Runtime::Current().GetInput();
  if (input.pointerDown)
    Press(input.pointerPosition);
  else if (input.pointerHeld || input.pointerUp)
    Move(input.pointerPosition, input.pointerDelta);
  // Not an else branch: a press and release within one frame still click. On a later release Move
  // runs first, so a last jump past the threshold ends as a drag.
  if (input.pointerUp) Release(input.pointerPosition);
}

void EventRouter::Render() {
  // Lays out again so that changes made since the input step are drawn in place.
  ApplyLayout();
}

void EventRouter::Press(glm::vec2 position) {
  pressed_ = nullptr;
  dragCandidate_ = nullptr;
  dragging_ = false;
  pressPosition_ = position;
  Graphic* hit = HitTest(position);
  if (!hit) return;
  // The search stops at the nearest enabled selectable even if it is not interactable, so an
  // interactable ancestor does not get the press instead.
  if (Selectable* selectable = SelectableAbove(hit->GetObject());
      selectable && selectable->IsInteractable()) {
    pressed_ = selectable;
    selectable->Press();
  }
  // Searched separately from the selectable, so a button inside a list can be pressed and still
  // start a scroll.
  for (Object* o = hit->GetObject(); o; o = o->Parent())
    if (ScrollRect* scroll = FirstActive<ScrollRect>(*o)) {
      dragCandidate_ = scroll;
      scroll->StopMovement();  // a touch stops a moving list
      break;
    }
}

void EventRouter::Move(glm::vec2 position, glm::vec2 delta) {
  ScrollRect* scroll = dragCandidate_.Get();
  // Losing the scroll view ends only the drag; a selectable still pressed can be clicked on
  // release.
  if (!scroll || !scroll->IsActiveAndEnabled()) {
    dragCandidate_ = nullptr;
    dragging_ = false;
    return;
  }
  if (dragging_) {
    if (delta != glm::vec2(0.0f)) SendDrag(DragStep::DRAG, position, delta);
    return;
  }
  Canvas* canvas = RectTransform::RootCanvasOf(*scroll->GetObject());
  // Converts the threshold to screen pixels: at a scale factor of 0.5, 20 canvas units are 10
  // pixels.
  float threshold = DRAG_THRESHOLD * (canvas ? canvas->ScaleFactor() : 1.0f);
  if (glm::distance(position, pressPosition_) < threshold) return;
  dragging_ = true;
  if (Selectable* selectable = pressed_.Get()) selectable->CancelPress();
  pressed_ = nullptr;
  SendDrag(DragStep::BEGIN, position, delta);
  // The frame that begins the drag also sends its own movement, which would otherwise be lost.
  SendDrag(DragStep::DRAG, position, delta);
}

void EventRouter::Release(glm::vec2 position) {
  if (dragging_) {
    if (ScrollRect* scroll = dragCandidate_.Get(); scroll && scroll->IsActiveAndEnabled())
      SendDrag(DragStep::END, position, glm::vec2(0.0f));
  } else if (Selectable* selectable = pressed_.Get()) {
    // Still pressed (not deactivated or made uninteractable since) and the pointer over it again.
    Graphic* hit = HitTest(position);
    // Worked out before CancelPress, which may change what Pressed() returns.
    bool over = selectable->Pressed() && hit && SelectableAbove(hit->GetObject()) == selectable;
    selectable->CancelPress();
    if (over) selectable->Click();
  }
  pressed_ = nullptr;
  dragCandidate_ = nullptr;
  dragging_ = false;
}

void EventRouter::SendDrag(DragStep step, glm::vec2 position, glm::vec2 delta) {
  ScrollRect* scroll = dragCandidate_.Get();
  if (!scroll) return;
  PointerEvent event{position, delta, pressPosition_};
  std::vector<Ref<Behaviour>> receivers;
  // Gathered as Refs before the first call, because a handler may remove or disable other
  // receivers; each is checked again just before its turn.
  for (Behaviour* b : scroll->GetObject()->GetComponents<Behaviour>()) receivers.emplace_back(b);
  for (auto& receiver : receivers) {
    Behaviour* b = receiver.Get();
    if (!b || !b->IsActiveAndEnabled()) continue;
    switch (step) {
      case DragStep::BEGIN:
        b->OnBeginDrag(event);
        break;
      case DragStep::DRAG:
        b->OnDrag(event);
        break;
      case DragStep::END:
        b->OnEndDrag(event);
        break;
    }
  }
}

}  // namespace engine
