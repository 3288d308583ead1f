#pragma once
// A push button: a completed press runs the click listeners.
#include "engine/core/Event.hpp"
#include "engine/ui/Selectable.hpp"

namespace engine {

class Button : public Selectable {
 public:
  ENGINE_REFLECT_BASE_ONLY(Selectable)

  Event<> onClick;

  void Click() override;
};

}  // namespace engine
