/*
 * Runs each effect as its own task, so several can overlap: LoadParticle loads and instantiates
 * the template, then _StartParticle places the instance, waits and destroys it.
 */
#include "game/feedback/ParticleManager.hpp"

#include "engine/assets/Resources.hpp"
#include "engine/assets/Template.hpp"
#include "game/core/Const.hpp"

namespace game {

void ParticleManager::StartParticle(std::string obj, glm::vec3 pos, glm::quat rot, float time) {
  StartTask(_StartParticle(std::move(obj), pos, rot, time));
}

engine::Task ParticleManager::_StartParticle(std::string obj, glm::vec3 pos, glm::quat rot, float time) {
  engine::Ref<engine::Object> temp;
  co_await engine::NextPhysicsStep{};
  co_await LoadParticle(
      Const::PARTICLE_PATH + obj, [&temp](engine::Object* o) { temp = o; }, nullptr);
  co_await engine::NextPhysicsStep{};
  // Null when no template was loaded; the effect then ends quietly.
  if (!temp) co_return;
  temp->transform.Position(pos);
  temp->transform.Rotation(rot);
  co_await engine::NextPhysicsStep{};
  co_await engine::Seconds{time};
  // Checked again because the object may have been destroyed during the wait.
  if (temp) engine::Destroy(temp.Get());
}

engine::Task ParticleManager::LoadParticle(std::string path, ObjectAction callback,
                                           engine::Ref<engine::Object> parent) {
  auto request = engine::Resources::LoadAsync<engine::Template>(path);
  while (!request->IsDone()) co_await engine::NextPhysicsStep{};
  auto templ = request->Get<engine::Template>();
  co_await engine::NextPhysicsStep{};
  // The callback runs even on failure, with null, so a caller can tell.
  engine::Object* instance = templ ? engine::Instantiate(*templ, parent.Get()) : nullptr;
  if (callback) callback(instance);
}

}  // namespace game
