#pragma once
// What the end-to-end harness asks of the widgets (the `click NAME` command and the state dump).
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/UiRect.hpp"

namespace engine {

// The centre, in screen pixels (bottom-left origin), of the shown part of the enabled, interactable
// button or toggle whose object is named `name` and which a press there reaches (nothing drawn over
// it takes the press); nothing when there is none.
std::optional<glm::vec2> FindClickableWidget(const std::string& name);

// The same whether or not something drawn over it takes the press (to say what covers it).
std::optional<glm::vec2> FindShownWidget(const std::string& name);

// The object names of every shown, enabled, interactable button and toggle that a press at its
// centre reaches, in drawing order.
std::vector<std::string> ClickableWidgets();

// The strings of every shown, enabled, not fully transparent text label with some part on screen,
// in drawing order.
std::vector<std::string> VisibleTexts();

// A shown widget and the part of it on screen, in screen pixels.
struct ShownWidget {
  std::string name;
  UiRect rect;
};
// Every shown, interactable button and toggle and every visible text label (as above), in drawing
// order: what the framing checks hold clear of the screen's insets.
std::vector<ShownWidget> ShownControlsAndTexts();

}  // namespace engine
