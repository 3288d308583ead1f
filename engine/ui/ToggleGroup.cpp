/*
 * Tracks the enabled toggles of a group and switches the others off when one turns on.
 */
#include "engine/ui/ToggleGroup.hpp"

#include <algorithm>

#include "engine/ui/Toggle.hpp"

namespace engine {

bool ToggleGroup::AnyTogglesOn() const {
  return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (const auto& t : toggles_)
    if (t && t->IsOn()) on.push_back(t.Get());
  return on;
}

void ToggleGroup::Join(Toggle& toggle) {
  if (std::find(toggles_.begin(), toggles_.end(), &toggle) == toggles_.end()) toggles_.emplace_back(&toggle);
}

void ToggleGroup::Leave(const Toggle& toggle) {
  // Also drops references whose toggle is gone.
  std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.Get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(const Toggle& toggle, bool notify) {
  auto members = toggles_;  // listeners may change the membership
  // The caller has already turned its toggle on, so while that one is a member, a strict group
  // lets these switch off.
  for (auto& t : members)
    if (t && t.Get() != &toggle && t->IsOn()) t->Set(false, notify);
}

}  // namespace engine
