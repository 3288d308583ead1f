#pragma once
// Anything a camera draws: sprites, lines, meshes, particle emitters. The render system asks every
// active drawable whose layer the camera sees to add its geometry to the camera's draw list.
#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/render/CameraParams.hpp"
#include "engine/render/Color.hpp"
#include "engine/render/DrawList.hpp"

namespace engine {

class Drawable : public Behaviour {
 public:
  virtual void Draw(DrawList& list, const CameraParams& camera) = 0;
};

inline Color ToColor(const glm::vec4& c) {
  return {c.r, c.g, c.b, c.a};
}
inline glm::vec4 ToVec4(const Color& c) {
  return {c.r, c.g, c.b, c.a};
}

}  // namespace engine
