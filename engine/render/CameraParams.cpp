/*
 * Converts between world space, camera space and target pixels for perspective and orthographic
 * cameras. WorldToScreen takes a point through ViewMatrix, divides it by the view's half extents
 * at its depth and applies the lens before scaling to pixels; ScreenToWorld runs those steps
 * backwards. ViewProjection expresses the same mapping as one matrix, so a change to the lens or
 * the extents belongs in both routes, or picked points stop matching the drawn picture.
 */
#include "engine/render/CameraParams.hpp"

#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/PortableMath.hpp"

namespace engine {
namespace {

float Aspect(glm::ivec2 size) {
  return size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.0f;
}

// The camera's world matrix without scale.
glm::mat4 Rigid(const glm::mat4& world) {
  // Dividing by the length removes scale, so depths stay in world units; a zero-length axis
  // becomes the matching unit axis instead of causing a division by zero.
  glm::mat4 m(1.0f);
  for (int i = 0; i < 3; ++i) {
    const glm::vec3 axis(world[i]);
    const float length = glm::length(axis);
    m[i] = glm::vec4(length > 0.0f ? axis / length : glm::vec3(i == 0, i == 1, i == 2), 0.0f);
  }
  m[3] = world[3];
  return m;
}

// Half extents of the view at a depth, in camera space.
glm::vec2 HalfExtents(const CameraParams& camera, float aspect, float depth) {
  // Perspective extents grow with depth, orthographic ones do not: at 90 degrees and depth 10 the
  // half height is 10, and aspect 2 makes the half width 20.
  const float halfHeight = camera.projection == ProjectionMode::PERSPECTIVE
                               ? depth * math::Tan(glm::radians(camera.fieldOfView) * 0.5f)
                               : camera.orthographicSize;
  return {halfHeight * aspect, halfHeight};
}

}  // namespace

glm::vec3 CameraParams::Position() const {
  return glm::vec3(world[3]);
}

glm::vec3 CameraParams::Forward() const {
  return glm::vec3(Rigid(world)[2]);
}

glm::mat4 CameraParams::ViewMatrix() const {
  const glm::mat4 r = Rigid(world);
  // Inverse of a rotation plus translation: transposed rotation, rotated negative translation.
  glm::mat4 view(1.0f);
  for (int c = 0; c < 3; ++c)
    for (int row = 0; row < 3; ++row) view[c][row] = r[row][c];
  const glm::vec3 t(r[3]);
  for (int row = 0; row < 3; ++row) view[3][row] = -glm::dot(glm::vec3(r[row]), t);
  return view;
}

glm::mat4 CameraParams::ProjectionMatrix(float aspect) const {
  if (projection == ProjectionMode::PERSPECTIVE)
    return math::PerspectiveLH(glm::radians(fieldOfView), aspect, nearClip, farClip);
  const float h = orthographicSize, w = orthographicSize * aspect;
  return glm::orthoLH_ZO(-w, w, -h, h, nearClip, farClip);
}

glm::mat4 CameraParams::ViewProjection(glm::ivec2 targetSize) const {
  // The lens acts on clip space: x and y scaled, y moved by the shift times w (so by the shift
  // after the divide).
  glm::mat4 lens(1.0f);
  lens[0][0] = lens[1][1] = lensScale;
  lens[3][1] = lensShift;
  return lens * ProjectionMatrix(Aspect(targetSize)) * ViewMatrix();
}

glm::vec3 CameraParams::WorldToScreen(const glm::vec3& p, glm::ivec2 targetSize) const {
  const glm::vec4 view = ViewMatrix() * glm::vec4(p, 1.0f);
  const glm::vec2 half = HalfExtents(*this, Aspect(targetSize), view.z);
  // A perspective view has no extent at depth 0, so such a point counts as centred. With lensScale
  // 0.5 and lensShift 0.2, a centred point on a target 100 pixels high lands at y = (0.2 + 1) *
  // 0.5 * 100 = 60.
  const glm::vec2 ndc =
      glm::vec2(half.x != 0.0f ? view.x / half.x : 0.0f, half.y != 0.0f ? view.y / half.y : 0.0f) *
          lensScale +
      glm::vec2(0.0f, lensShift);
  return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(targetSize.x),
          (ndc.y + 1.0f) * 0.5f * static_cast<float>(targetSize.y), view.z};
}

glm::vec3 CameraParams::ScreenToWorld(const glm::vec3& screen, glm::ivec2 targetSize) const {
  const glm::vec2 lensed(targetSize.x > 0 ? screen.x / static_cast<float>(targetSize.x) * 2.0f - 1.0f : 0.0f,
                         targetSize.y > 0 ? screen.y / static_cast<float>(targetSize.y) * 2.0f - 1.0f : 0.0f);
  // The shift was applied last, so it comes off first: y 60 in that example gives 0.2, then 0.
  const glm::vec2 ndc = (lensed - glm::vec2(0.0f, lensShift)) / (lensScale != 0.0f ? lensScale : 1.0f);
  const glm::vec2 half = HalfExtents(*this, Aspect(targetSize), screen.z);
  return glm::vec3(Rigid(world) * glm::vec4(ndc.x * half.x, ndc.y * half.y, screen.z, 1.0f));
}

Ray CameraParams::ScreenPointToRay(glm::vec2 screen, glm::ivec2 targetSize) const {
  Ray ray;
  ray.origin = ScreenToWorld({screen, nearClip}, targetSize);
  // Perspective rays fan out from the camera position, which needs nearClip above 0 to keep the
  // origin apart from it; orthographic rays are parallel.
  ray.direction =
      projection == ProjectionMode::PERSPECTIVE ? glm::normalize(ray.origin - Position()) : Forward();
  return ray;
}

}  // namespace engine
