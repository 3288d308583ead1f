#pragma once
// A picture in a widget rectangle: SIMPLE stretches the sprite over the rectangle, SLICED keeps the
// sprite's border pixels at their size and stretches the middle (panels), FILLED shows the part
// that fillAmount (always within 0..1) uncovers, horizontally, vertically or radially around the
// centre. Without a sprite the rectangle is filled with the colour.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/render/SpriteAsset.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/UiEnumCodec.hpp"

namespace engine {

class Image : public Graphic {
 public:
  enum class Type { SIMPLE, SLICED, FILLED };
  enum class FillMethod { HORIZONTAL, VERTICAL, RADIAL_360 };
  // Where filling starts. Horizontal: LEFT or RIGHT; vertical: BOTTOM or TOP; radial: any side.
  enum class FillOrigin { BOTTOM, RIGHT, TOP, LEFT };

  std::shared_ptr<SpriteAsset> sprite;
  Type type = Type::SIMPLE;
  FillMethod fillMethod = FillMethod::HORIZONTAL;
  FillOrigin fillOrigin = FillOrigin::LEFT;
  bool fillClockwise = true;
  // Nine-slice borders in sprite pixels: left, bottom, right, top.
  glm::vec4 border{0.0f};
  ENGINE_REFLECT_DERIVED(Image, Graphic, sprite, type, fillMethod, fillOrigin, fillClockwise, border,
                         fillAmount)

  float FillAmount() const;
  void FillAmount(float amount);

  // The uncovered part of the rectangle as a triangle fan (first point shared), in fractions of
  // the rectangle (0..1 on both axes); empty when nothing shows.
  std::vector<glm::vec2> FillFan() const;

  void Draw(DrawList& list, const UiRect& clip) const override;

 private:
  float fillAmount = 1.0f;  // reflected as "fillAmount"
};

ENGINE_UI_ENUM_CODEC(Image::Type, "SIMPLE", "SLICED", "FILLED")
ENGINE_UI_ENUM_CODEC(Image::FillMethod, "HORIZONTAL", "VERTICAL", "RADIAL_360")
ENGINE_UI_ENUM_CODEC(Image::FillOrigin, "BOTTOM", "RIGHT", "TOP", "LEFT")

}  // namespace engine
