/*
 * Maps a screen point to the range -1 to 1 on both axes, then to a ray from the near plane,
 * parallel to the view axis when orthographic and spreading out otherwise.
 */
#include "engine/physics/ScreenRayCamera.hpp"

#include <cmath>

#include "engine/core/PortableMath.hpp"

namespace engine {

bool ScreenRayCamera::ScreenRay(glm::vec2 screen, glm::vec3& origin, glm::vec3& direction) const {
  // Written as a negation so that NaN sizes fail too.
  if (!(screenSize.x > 0.0f && screenSize.y > 0.0f)) return false;
  glm::vec2 ndc = screen / screenSize * 2.0f - 1.0f;
  float aspect = screenSize.x / screenSize.y;
  if (orthographic) {
    // With the default camera, pixel (540, 480) gives ndc (1, 0) and a half width of 5 * 0.5625 =
    // 2.8125, so the origin is (2.8125, 0, -9.7).
    glm::vec2 half(orthographicSize * aspect, orthographicSize);
    origin = position + rotation * glm::vec3(ndc * half, nearClip);
    direction = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
  } else {
    float tanHalf = math::Tan(glm::radians(fieldOfView) * 0.5f);
    glm::vec3 through(ndc.x * tanHalf * aspect, ndc.y * tanHalf, 1.0f);
    origin = position + rotation * (through * nearClip);
    direction = glm::normalize(rotation * through);
  }
  return true;
}

}  // namespace engine
