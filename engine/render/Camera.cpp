/*
 * Turns a scene camera's fields and transform into the CameraParams that projection and rendering
 * work on, and picks the texture that receives the picture. The point and ray conversions rebuild
 * those parameters through ParamsFor on each call, so a moved camera or a resized screen takes
 * effect at once. A target texture takes precedence over the screen.
 */
#include "engine/render/Camera.hpp"

#include <glm/glm.hpp>

#include "engine/core/Application.hpp"
#include "engine/core/PortableMath.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/Drawable.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/RenderSystem.hpp"

namespace engine {

// The first active tagged camera wins, even one with a target texture.
Camera* Camera::Main() {
  Camera* fallback = nullptr;
  for (Camera* camera : Runtime::Current().FindObjectsOfType<Camera>()) {
    if (!camera->IsActiveAndEnabled()) continue;
    if (camera->GetObject()->tag == "MainCamera") return camera;
    if (!fallback && !camera->targetTexture) fallback = camera;
  }
  return fallback;
}

CameraParams Camera::Params() const {
  return ParamsFor(fieldOfView);
}

CameraParams Camera::ParamsFor(float fieldOfViewDegrees) const {
  CameraParams p;
  p.projection = orthographic ? ProjectionMode::ORTHOGRAPHIC : ProjectionMode::PERSPECTIVE;
  p.fieldOfView = fieldOfViewDegrees;
  p.orthographicSize = orthographicSize;
  const glm::ivec2 size = TargetSize();
  if (minAspect > 0.0f && size.x > 0 && size.y > 0) {
    // With minAspect 0.5625 on a 1080 by 2400 target the aspect is 0.45 and widen is 1.25:
    // orthographicSize 5 becomes 6.25, whose half width 6.25 * 0.45 equals 5 * 0.5625.
    const float widen = minAspect / (static_cast<float>(size.x) / static_cast<float>(size.y));
    if (widen > 1.0f) {
      const float half = glm::radians(fieldOfViewDegrees) * 0.5f;
      // View width follows the tangent of the half angle, so the tangent is scaled, not the angle:
      // 60 degrees widened by 1.25 gives about 71.6.
      p.fieldOfView = glm::degrees(2.0f * math::Atan2(math::Tan(half) * widen, 1.0f));
      p.orthographicSize = orthographicSize * widen;
    }
  }
  if (!targetTexture) {
    p.lensScale = lensScale;
    p.lensShift = lensShift;
  }
  p.nearClip = nearClip;
  p.farClip = farClip;
  // The camera's placement without its scale.
  glm::mat4 world = glm::mat4_cast(GetTransform().Rotation());
  world[3] = glm::vec4(GetTransform().Position(), 1.0f);
  p.world = world;
  p.clearMode = clearMode;
  p.backgroundColor = ToColor(backgroundColor);
  p.skyTop = ToColor(skyTop);
  p.skyBottom = ToColor(skyBottom);
  p.cullingMask = static_cast<std::uint32_t>(cullingMask);
  return p;
}

RenderTexture* Camera::Target() const {
  if (targetTexture) return &targetTexture->texture;
  RenderSystem* system = RenderSystem::Current();
  return system ? &system->Screen() : nullptr;
}

glm::ivec2 Camera::TargetSize() const {
  if (targetTexture) return {targetTexture->texture.Width(), targetTexture->texture.Height()};
  return {engine::Screen::Width(), engine::Screen::Height()};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  return Params().WorldToScreen(world, TargetSize());
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  return Params().ScreenToWorld(screen, TargetSize());
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
  return Params().ScreenPointToRay(screen, TargetSize());
}

// Does nothing without a render system, even when a target texture is set.
void Camera::Render() {
  RenderSystem* system = RenderSystem::Current();
  RenderTexture* target = Target();
  if (system && target) system->RenderCamera(*this, *target);
}

}  // namespace engine
