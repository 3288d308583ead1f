#pragma once
// Placement of a scene object: local position, rotation and scale relative to the parent.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Object;

class Transform {
 public:
  explicit Transform(Object& owner) : object_(owner) {}

  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};

  Object& GetObject() const { return object_; }

  glm::mat4 LocalMatrix() const;
  glm::mat4 WorldMatrix() const;

  glm::vec3 Position() const;
  void Position(const glm::vec3& world);
  glm::quat Rotation() const;
  void Rotation(const glm::quat& world);
  glm::vec3 LossyScale() const;

  // Euler angles in degrees, applied roll about Z, then pitch about X, then yaw about Y.
  glm::vec3 LocalEulerAngles() const { return ToEuler(localRotation); }
  void LocalEulerAngles(const glm::vec3& degrees) { localRotation = FromEuler(degrees); }
  glm::vec3 EulerAngles() const { return ToEuler(Rotation()); }
  void EulerAngles(const glm::vec3& degrees) { Rotation(FromEuler(degrees)); }

  glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }

  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

  static glm::quat FromEuler(const glm::vec3& degrees);
  static glm::vec3 ToEuler(const glm::quat& rotation);

 private:
  Object& object_;
};

}  // namespace engine
