/*
 * Keeps a toggle's value, its check mark and its group membership in step. Clicks and setters all
 * pass through Set, which consults the group before it notifies listeners.
 */
#include "engine/ui/Toggle.hpp"

#include "engine/ui/ToggleGroup.hpp"

namespace engine {

void Toggle::Group(ToggleGroup* newGroup) {
  if (newGroup == group.Get()) return;
  if (ToggleGroup* old = group.Get()) old->Leave(*this);
  group = newGroup;
  // A disabled toggle joins later, from OnEnable.
  if (newGroup && IsActiveAndEnabled()) newGroup->Join(*this);
}

void Toggle::Click() {
  if (IsInteractable()) IsOn(!isOn);
}

void Toggle::OnCreate() {
  Selectable::OnCreate();
  ShowCheckMark();
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group.Get()) g->Join(*this);
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* g = group.Get()) g->Leave(*this);
}

void Toggle::Set(bool value, bool notify) {
  bool before = isOn;
  // Stored before the group is asked, since AnyTogglesOn reads this toggle's new value. If the
  // group refuses, isOn returns to true, equals before, and no listener runs.
  isOn = value;
  ToggleGroup* g = group.Get();
  if (g && g->IsActiveAndEnabled() && IsActiveAndEnabled()) {
    // Turning on switches the others off; turning off the last one of a strict group is refused.
    if (isOn || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
      isOn = true;
      g->NotifyToggleOn(*this, notify);
    }
  }
  ShowCheckMark();
  if (before != isOn && notify) onValueChanged.Invoke(isOn);
}

void Toggle::ShowCheckMark() {
  Object* object = GetObject();
  if (object && object->ChildCount() > 0) object->Child(0)->SetActive(isOn);
}

}  // namespace engine
