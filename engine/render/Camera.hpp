#pragma once
// A camera on a scene object: looks along the object's +Z, renders into its target render texture
// or, for the main camera, into the screen framebuffer.
#include <glm/glm.hpp>
#include <memory>

#include "engine/assets/Reflect.hpp"
#include "engine/render/CameraParams.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/RenderTexture.hpp"

namespace engine {

class Camera : public Behaviour {
 public:
  bool orthographic = false;
  float fieldOfView = 60.0f;
  float orthographicSize = 5.0f;
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  ClearMode clearMode = ClearMode::SOLID_COLOR;
  glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
  glm::vec4 skyTop{0.55f, 0.75f, 0.95f, 1.0f};
  glm::vec4 skyBottom{0.95f, 0.9f, 0.8f, 1.0f};
  int cullingMask = -1;
  int depth = 0;  // cameras with targets render in this order
  std::shared_ptr<RenderTextureAsset> targetTexture;
  // The narrowest width-to-height ratio whose full width stays in view (0: none). On a narrower
  // target the view widens vertically instead, so a tall phone screen shows at least the width
  // that a screen of this ratio shows; fieldOfView keeps its value.
  float minAspect = 0.0f;
  // On the screen (not on a target texture), the picture shrunk about the centre by lensScale and
  // moved up by lensShift halves of the screen's height; the view around it fills the rest. Set by
  // code that frames the view clear of screen strips (CameraParams::lensScale).
  float lensScale = 1.0f;
  float lensShift = 0.0f;
  ENGINE_REFLECT(Camera, orthographic, fieldOfView, orthographicSize, nearClip, farClip, clearMode,
                 backgroundColor, skyTop, skyBottom, cullingMask, depth, targetTexture, minAspect)

  // The camera tagged "MainCamera" (else the first enabled one without a target), or null.
  static Camera* Main();

  CameraParams Params() const;
  // The parameters this camera would have with another field of view (widened by minAspect alike).
  CameraParams ParamsFor(float fieldOfViewDegrees) const;
  // The size of what this camera renders into: its target, else the screen.
  glm::ivec2 TargetSize() const;
  RenderTexture* Target() const;

  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  // Screen x and y in pixels, z the distance along the view axis.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  Ray ScreenPointToRay(glm::vec2 screen) const;

  // Renders this camera into its target now (a snapshot outside the frame's render pass).
  void Render();
};

}  // namespace engine
