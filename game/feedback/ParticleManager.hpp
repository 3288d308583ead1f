#pragma once
// Plays one-off visual effects by name: loads the effect template, places an instance and destroys
// it when its lifetime has passed.
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "game/core/SingletonComponent.hpp"

namespace game {

class ParticleManager : public SingletonComponent<ParticleManager> {
 public:
  using ObjectAction = std::function<void(engine::Object*)>;

  void StartParticle(std::string obj, glm::vec3 pos, glm::quat rot, float time);
  engine::Task _StartParticle(std::string obj, glm::vec3 pos, glm::quat rot, float time);
  engine::Task LoadParticle(std::string path, ObjectAction callback, engine::Ref<engine::Object> parent);
};

}  // namespace game
