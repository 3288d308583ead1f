#pragma once
// What the renderer needs to know about a camera, independent of any scene object.
//
// Coordinates are left-handed: +X right, +Y up, +Z forward, and a camera looks along its own +Z.
// Screen and target pixels have their origin at the bottom-left corner; pixel (x, y) covers
// [x, x + 1) x [y, y + 1). Depth means distance along the camera's view axis.
#include <cstdint>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Color.hpp"

namespace engine {

enum class ProjectionMode { PERSPECTIVE, ORTHOGRAPHIC };
enum class ClearMode { SOLID_COLOR, SKY_GRADIENT, NOTHING };

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

struct CameraParams {
  ProjectionMode projection = ProjectionMode::PERSPECTIVE;
  float fieldOfView = 60.0f;      // vertical, in degrees
  float orthographicSize = 5.0f;  // half of the view height in world units
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  // The camera's world matrix (position and rotation; any scale is ignored).
  glm::mat4 world{1.0f};

  ClearMode clearMode = ClearMode::SOLID_COLOR;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
  // The sky gradient runs from skyBottom on the bottom row to skyTop on the top row.
  Color skyTop{0.55f, 0.75f, 0.95f, 1.0f};
  Color skyBottom{0.95f, 0.9f, 0.8f, 1.0f};
  // Bit n set: items on layer n are drawn.
  std::uint32_t cullingMask = 0xFFFFFFFFu;
  // The picture shrunk about the target's centre by lensScale and moved up by lensShift (in halves
  // of the target's height): a view framed clear of screen strips that controls cover.
  float lensScale = 1.0f;
  float lensShift = 0.0f;

  glm::vec3 Position() const;
  glm::vec3 Forward() const;
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix(float aspect) const;
  // Projection of the target of that size times view; clip-space z runs 0 (near) to w (far).
  glm::mat4 ViewProjection(glm::ivec2 targetSize) const;

  // (x, y) in target pixels and z the depth; points behind the camera get a negative depth.
  glm::vec3 WorldToScreen(const glm::vec3& world, glm::ivec2 targetSize) const;
  // screen.z is the depth of the wanted point.
  glm::vec3 ScreenToWorld(const glm::vec3& screen, glm::ivec2 targetSize) const;
  // From the near plane through the screen point.
  Ray ScreenPointToRay(glm::vec2 screen, glm::ivec2 targetSize) const;
};

}  // namespace engine
