#pragma once
// A minimal camera model for pointer rays (left-handed, +Y up, the camera looks along its +Z;
// screen pixels from the bottom-left). It stands in for the renderer's camera until that exists
// as a scene component: the pointer router takes any ray source, so switching is one call.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

struct ScreenRayCamera {
  bool orthographic = true;
  float orthographicSize = 5.0f;  // half of the view height in world units
  float fieldOfView = 60.0f;      // vertical, in degrees
  float nearClip = 0.3f;
  glm::vec3 position{0.0f, 0.0f, -10.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec2 screenSize{540.0f, 960.0f};

  // The ray from the near plane through a screen point; false when the screen has no size.
  bool ScreenRay(glm::vec2 screen, glm::vec3& origin, glm::vec3& direction) const;
};

}  // namespace engine
