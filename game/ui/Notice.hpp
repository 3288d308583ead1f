#pragma once
// Plain messages in the game's own look for what no screen template shows: a save that failed,
// and a screen whose template could not be loaded.
#include <string>

#include "engine/core/Object.hpp"

namespace game {

// A panel with one or two lines of text and one button named `button` (labelled `label`), built
// under `parent`. At the top of the screen when `banner`, else in its middle over a dimmed page.
// `screen` is a component type the panel carries (with its `play` field set to the button), or
// empty. The panel is named `name`.
engine::Object* BuildNotice(engine::Object* parent, const std::string& name, const std::string& first,
                            const std::string& second, const std::string& button, const std::string& label,
                            bool banner, const std::string& screen = "");

}  // namespace game
