#pragma once
// A text label laid out in its widget rectangle by the renderer's text layout. Labels do not take
// presses unless raycastTarget is set (a label on a button lets the press reach the button).
#include <memory>
#include <string>

#include "engine/ui/FontAsset.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/UiEnumCodec.hpp"

namespace engine {

class Text : public Graphic {
 public:
  enum class Alignment {
    UPPER_LEFT,
    UPPER_CENTER,
    UPPER_RIGHT,
    MIDDLE_LEFT,
    MIDDLE_CENTER,
    MIDDLE_RIGHT,
    LOWER_LEFT,
    LOWER_CENTER,
    LOWER_RIGHT
  };

  Text() { raycastTarget = false; }

  std::string text;
  std::shared_ptr<FontAsset> font;  // null: FontAsset::Default()
  float fontSize = 48.0f;           // canvas units
  Alignment alignment = Alignment::MIDDLE_CENTER;
  bool wrap = true;  // break lines at the rectangle's width
  ENGINE_REFLECT_DERIVED(Text, Graphic, text, font, fontSize, alignment, wrap)

  void Draw(DrawList& list, const UiRect& clip) const override;
};

ENGINE_UI_ENUM_CODEC(Text::Alignment, "UPPER_LEFT", "UPPER_CENTER", "UPPER_RIGHT", "MIDDLE_LEFT",
                     "MIDDLE_CENTER", "MIDDLE_RIGHT", "LOWER_LEFT", "LOWER_CENTER", "LOWER_RIGHT")

}  // namespace engine
