/*
 * Runs the click listeners only while the button is interactable.
 */
#include "engine/ui/Button.hpp"

namespace engine {

void Button::Click() {
  if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine
