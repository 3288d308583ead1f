/*
 * Derives world placement by walking up the parents on each call. Nothing is cached, so a change
 * to an ancestor shows at once and the cost grows with depth. The world setters convert through
 * the parent and write the local fields. Euler angles are read from a rotation matrix, with a
 * separate case at straight up and down.
 */
#include "engine/core/Transform.hpp"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Object.hpp"
#include "engine/core/PortableMath.hpp"

namespace engine {

glm::mat4 Transform::LocalMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation);
  return glm::scale(m, localScale);
}

glm::mat4 Transform::WorldMatrix() const {
  const Object* parent = object_.Parent();
  return parent ? parent->transform.WorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::vec3 Transform::Position() const {
  const Object* parent = object_.Parent();
  return parent ? glm::vec3(parent->transform.WorldMatrix() * glm::vec4(localPosition, 1.0f)) : localPosition;
}

void Transform::Position(const glm::vec3& world) {
  const Object* parent = object_.Parent();
  localPosition = parent ? parent->transform.InverseTransformPoint(world) : world;
}

glm::quat Transform::Rotation() const {
  const Object* parent = object_.Parent();
  return parent ? parent->transform.Rotation() * localRotation : localRotation;
}

void Transform::Rotation(const glm::quat& world) {
  const Object* parent = object_.Parent();
  // The inverse takes the parent's world rotation off; normalizing keeps rounding from building up
  // over repeated sets.
  localRotation = parent ? glm::normalize(glm::inverse(parent->transform.Rotation()) * world) : world;
}

glm::vec3 Transform::LossyScale() const {
  const Object* parent = object_.Parent();
  // A product per axis, so shear from rotations between non-uniform scales is not represented.
  return parent ? parent->transform.LossyScale() * localScale : localScale;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(WorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(glm::inverse(WorldMatrix()) * glm::vec4(world, 1.0f));
}

glm::quat Transform::FromEuler(const glm::vec3& degrees) {
  glm::vec3 r = glm::radians(degrees);
  return math::AngleAxis(r.y, glm::vec3(0, 1, 0)) * math::AngleAxis(r.x, glm::vec3(1, 0, 0)) *
         math::AngleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::ToEuler(const glm::quat& rotation) {
  glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));  // m[column][row]
  auto at = [&](int row, int col) { return m[col][row]; };
  float sx = -at(1, 2);
  float x, y, z;
  // Near 90 degrees of pitch, yaw and roll turn about the same axis, so the other branch sets roll
  // to 0 and gives yaw the whole turn.
  if (std::abs(sx) < 0.99999f) {
    x = math::Asin(sx);
    y = math::Atan2(at(0, 2), at(2, 2));
    z = math::Atan2(at(1, 0), at(1, 1));
  } else {
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = math::Atan2(-at(2, 0), at(0, 0));
    z = 0.0f;
  }
  glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    d[i] = std::fmod(d[i], 360.0f);
    if (d[i] < 0) d[i] += 360.0f;
    // A rounding error such as -0.0001 has become 359.9999 here and is returned as 0.
    if (d[i] >= 359.9995f) d[i] = 0.0f;
  }
  return d;
}

}  // namespace engine
