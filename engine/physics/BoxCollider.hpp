#pragma once
// A 3D box collider for ray casts (Physics::Raycast): a box of `size` about `center`, in the
// object's space, so it turns and scales with the object. It is on its object's layer.
#include <glm/glm.hpp>
#include <string>

#include "engine/assets/Reflect.hpp"
#include "engine/core/Component.hpp"

namespace engine {

class BoxCollider : public Behaviour {
 public:
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
  ENGINE_REFLECT(BoxCollider, center, size)

 private:
  friend class Physics;
  std::string problem_;  // the last one warned about
};

}  // namespace engine
