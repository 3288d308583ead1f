#pragma once
// A drawable region of a texture: a pixel rectangle, a pivot (0..1 inside the rectangle) and the
// number of texture pixels per world unit.
//
// A sprite also keeps a convex outline (at most eight corners) around every texel of its region that
// can show, so that the renderer skips the fully transparent margins. The outline belongs to the
// texture contents it was measured from (Texture::Version()); after the texture changes the full
// rectangle is drawn until RefreshOutline() is called.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/Rect.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

class Sprite {
 public:
  static constexpr float DEFAULT_PIXELS_PER_UNIT = 100.0f;

  Sprite() = default;
  Sprite(std::shared_ptr<const Texture> texture, const Rect& rect, glm::vec2 pivot,
         float pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT);
  // The whole texture.
  static Sprite FromTexture(std::shared_ptr<const Texture> texture, glm::vec2 pivot = {0.5f, 0.5f},
                            float pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT);

  const Texture* GetTexture() const { return texture_.get(); }
  const std::shared_ptr<const Texture>& SharedTexture() const { return texture_; }
  const Rect& TextureRect() const { return rect_; }
  glm::vec2 Pivot() const { return pivot_; }
  float PixelsPerUnit() const { return pixelsPerUnit_; }
  // Size in world units.
  glm::vec2 Size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }

  // The outline in rectangle coordinates (0..1 across the region), counter-clockwise; empty when no
  // texel can show. Valid while OutlineCurrent().
  const std::vector<glm::vec2>& Outline() const { return outline_; }
  bool OutlineCurrent() const { return texture_ && outlineVersion_ == texture_->Version(); }
  void RefreshOutline();

 private:
  std::shared_ptr<const Texture> texture_;
  Rect rect_;
  glm::vec2 pivot_{0.5f, 0.5f};
  float pixelsPerUnit_ = DEFAULT_PIXELS_PER_UNIT;
  std::vector<glm::vec2> outline_;
  std::uint64_t outlineVersion_ = 0;
};

}  // namespace engine
