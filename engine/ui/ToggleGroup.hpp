#pragma once
// A set of toggles of which at most one is on (exactly one unless allowSwitchOff). Toggles join
// their group while they are enabled on an active object.
#include <vector>

#include "engine/assets/Reflect.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class Toggle;

class ToggleGroup : public Behaviour {
 public:
  bool allowSwitchOff = false;
  ENGINE_REFLECT(ToggleGroup, allowSwitchOff)

  bool AnyTogglesOn() const;
  // The member toggles that are on.
  std::vector<Toggle*> ActiveToggles() const;

 private:
  friend class Toggle;
  void Join(Toggle& toggle);
  void Leave(const Toggle& toggle);
  // Turns every other member off.
  void NotifyToggleOn(const Toggle& toggle, bool notify);

  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
