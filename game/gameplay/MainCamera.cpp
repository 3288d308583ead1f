/*
 * Each move starts a tween and returns without waiting for it; with no camera set, nothing
 * happens.
 */
#include "game/gameplay/MainCamera.hpp"

#include "engine/anim/Tween.hpp"
#include "engine/core/Transform.hpp"

namespace game {

void MainCamera::DoMoveCam() {
  if (!cam) return;
  engine::Tween::Move(cam->GetObject(), afterPos, 1.5f);
  engine::Tween::Rotate(cam->GetObject(), engine::Transform::FromEuler(afterRot), 1.5f);
}

void MainCamera::Reposition() {
  if (!cam) return;
  // The position jumps at once, while the rotation follows over 0.1 seconds.
  cam->GetObject()->transform.Position(beforePos);
  engine::Tween::Rotate(cam->GetObject(), engine::Transform::FromEuler(beforeRot), 0.1f);
}

void MainCamera::TweenOrtoSizeCam(float value) {
  if (!cam) return;
  // The value is a field of view, such as fovFarSize.
  engine::Tween::FieldOfView(cam.Get(), value, 1.0f);
}

void MainCamera::TweenKill() {
  if (cam) engine::Tween::Kill(cam.Get());
}

}  // namespace game
