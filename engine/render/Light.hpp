#pragma once
// A light of the scene. The software renderer draws no lighting; lights are read by what shows
// them (the lamp's visible beam).
#include <glm/glm.hpp>

#include "engine/assets/Reflect.hpp"
#include "engine/core/Component.hpp"

namespace engine {

class Light : public Behaviour {
 public:
  enum class Type { SPOT = 0, DIRECTIONAL = 1, POINT = 2 };
  Type type = Type::SPOT;
  glm::vec4 color{1.0f};
  float spotAngle = 30.0f;  // the full cone angle, in degrees
  float range = 10.0f;
  ENGINE_REFLECT(Light, type, color, spotAngle, range)
};

}  // namespace engine
