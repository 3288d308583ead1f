/*
 * Finds where named widgets are and which are shown by walking the router's slot list afresh on
 * each call, so no state is kept between calls. Each slot's rectangle is carried to screen space
 * and cut by its clip, and an empty result drops the slot. Queries about clickable widgets then
 * hit-test the centre of what is left, while the others stop at visibility.
 */
#include "engine/ui/WidgetQueries.hpp"

#include "engine/ui/EventRouter.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"

namespace engine {

namespace {

// The part of an object's rectangle on screen and inside its masks.
UiRect ShownPart(const WidgetSlot& slot) {
  return RectTransform::RectOf(*slot.object)
      .Transformed(RectTransform::LocalToScreenOf(*slot.object))
      .Intersect(slot.clip);
}

// Whether a press at `point` reaches the slot's object: the frontmost raycast target there is the
// object or one of its children, not something drawn over it (a dimmer, another screen).
bool Reachable(const WidgetSlot& slot, glm::vec2 point) {
  // A hit on a child, such as a button's label, climbs to the slot's object and counts; a miss
  // skips the loop.
  Graphic* hit = EventRouter::HitTest(point);
  for (Object* o = hit ? hit->GetObject() : nullptr; o; o = o->Parent())
    if (o == slot.object) return true;
  return false;
}

bool Interactable(const WidgetSlot& slot) {
  for (Selectable* s : slot.object->GetComponents<Selectable>())
    if (s->IsInteractable()) return true;
  return false;
}

bool VisibleText(const WidgetSlot& slot, const Text& text) {
  return text.IsActiveAndEnabled() && !text.text.empty() && text.DrawColor().a > 0.0f &&
         !ShownPart(slot).Empty();
}

}  // namespace

namespace {

// With several matches the later slot overwrites the earlier, so the last one in the router's list
// wins.
std::optional<glm::vec2> FindWidget(const std::string& name, bool reachableOnly) {
  std::optional<glm::vec2> found;
  for (const WidgetSlot& slot : EventRouter::Widgets()) {
    if (slot.object->name != name || !Interactable(slot)) continue;
    UiRect shown = ShownPart(slot);
    // The centre is that of the clipped part: a button spanning x 0 to 100 but clipped to 0 to 40
    // is tested and reported at x 20.
    if (!shown.Empty() && (!reachableOnly || Reachable(slot, shown.Center()))) found = shown.Center();
  }
  return found;
}

}  // namespace

std::optional<glm::vec2> FindClickableWidget(const std::string& name) {
  return FindWidget(name, true);
}

std::optional<glm::vec2> FindShownWidget(const std::string& name) {
  return FindWidget(name, false);
}

std::vector<std::string> ClickableWidgets() {
  std::vector<std::string> out;
  for (const WidgetSlot& slot : EventRouter::Widgets()) {
    if (!Interactable(slot)) continue;
    UiRect shown = ShownPart(slot);
    if (!shown.Empty() && Reachable(slot, shown.Center())) out.push_back(slot.object->name);
  }
  return out;
}

std::vector<std::string> VisibleTexts() {
  std::vector<std::string> out;
  for (const WidgetSlot& slot : EventRouter::Widgets())
    for (Text* text : slot.object->GetComponents<Text>())
      if (VisibleText(slot, *text)) out.push_back(text->text);
  return out;
}

std::vector<ShownWidget> ShownControlsAndTexts() {
  std::vector<ShownWidget> out;
  for (const WidgetSlot& slot : EventRouter::Widgets()) {
    bool shown = Interactable(slot) && !ShownPart(slot).Empty();
    // An object gives one entry however many labels it has, and a locked button still counts
    // through visible text on the same object.
    for (Text* text : slot.object->GetComponents<Text>()) shown = shown || VisibleText(slot, *text);
    if (shown) out.push_back({slot.object->name, ShownPart(slot)});
  }
  return out;
}

}  // namespace engine
