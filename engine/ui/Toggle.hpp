#pragma once
// A two-state switch. Its check mark is the toggle object's first child, shown exactly when the
// toggle is on. Setting the value runs onValueChanged only when the value really changes, whether
// the player or code sets it. In an active group, turning a toggle on turns the group's other
// toggles off first (each of those runs its own listeners with false, then this one with true), and
// a group that does not allow switching off keeps its last toggle on.
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Selectable.hpp"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable {
 public:
  // The reflected names are the template field names ("isOn", "group").
  ENGINE_REFLECT_DERIVED(Toggle, Selectable, isOn, group)

  Event<bool> onValueChanged;

  bool IsOn() const { return isOn; }
  void IsOn(bool value) { Set(value, true); }
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }

  ToggleGroup* Group() const { return group.Get(); }
  void Group(ToggleGroup* newGroup);

  void Click() override;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ToggleGroup;
  void Set(bool value, bool notify);
  void ShowCheckMark();

  bool isOn = true;
  Ref<ToggleGroup> group;
};

}  // namespace engine
