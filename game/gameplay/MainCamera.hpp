#pragma once
// Moves and zooms the game's camera between its start placement (the level seen behind the menu)
// and its play placement (straight at the diary page). All motion is tweened in scaled time.
#include <glm/glm.hpp>

#include "engine/anim/Animator.hpp"
#include "engine/assets/Reflect.hpp"
#include "engine/render/Camera.hpp"

namespace game {

class MainCamera : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> cam;
  engine::Ref<engine::Animator> anim;
  glm::vec3 afterPos{0.0f, 0.0f, -40.0f};
  glm::vec3 beforePos{87.3f, -28.6f, -38.8f};
  glm::vec3 afterRot{0.0f, 0.0f, 0.0f};
  glm::vec3 beforeRot{-10.0f, -75.0f, 90.0f};

  ENGINE_REFLECT(MainCamera, cam, anim, afterPos, beforePos, afterRot, beforeRot)

  engine::Camera* Cam() const { return cam.Get(); }
  void Cam(engine::Camera* camera) { cam = camera; }
  engine::Animator* Anim() const { return anim.Get(); }
  void Anim(engine::Animator* animator) { anim = animator; }

  void DoMoveCam();
  void Reposition();
  void TweenOrtoSizeCam(float value);
  void TweenKill();
};

}  // namespace game
