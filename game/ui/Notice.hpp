#pragma once
// Plain messages in the game's own look for what no screen template shows: a save that failed,
// and a screen whose template could not be loaded.
#include <string>
#include <vector>

#include "engine/assets/Json.hpp"
#include "engine/core/Object.hpp"

namespace game {

// A button of a notice: its object's name, which the component's fields name as "#name", and its
// label. Buttons of a group sit under an object of the group's name, which a screen shows or hides
// as one (a result's fail panel); each group's buttons share a row at the bottom of the window.
struct NoticeButton {
  std::string name, label;
  std::string group = "";
};

// A text of a notice's status line, "#name" to the component that fills it, `x` from the middle.
struct NoticeText {
  std::string name;
  double x = 0;
};

struct NoticeLayout {
  std::string name;           // the panel's object name
  std::string first, second;  // the message's two lines, the texts "#message" and "#detail"
  std::vector<NoticeButton> buttons;
  // Texts on a line under the message (a page's stage and level), empty until the screen fills them.
  std::vector<NoticeText> status;
  // Labelled switches above the buttons, one a line: each toggle is "#name" and its on look
  // "#nameOn" (a settings screen's switches).
  std::vector<std::string> toggles;
  bool banner = false;     // at the top of the screen, else in its middle over a dimmed page
  engine::Json component;  // {"type": ..., "fields": ...} the panel carries, or null
};

engine::Object* BuildNotice(engine::Object* parent, const NoticeLayout& layout);

// The plain stand-in for the screen whose template (by name: "Menu", "Pause", ...) could not be
// loaded, built under `parent`: its message in plain words and a way on, with the screen's own
// component wired to its buttons, so every state still works. Null for a name without one.
engine::Object* BuildPlainScreen(engine::Object* parent, const std::string& screen);

}  // namespace game
