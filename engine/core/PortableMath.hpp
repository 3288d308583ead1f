#pragma once
// Elementary functions that give the same bits on every platform we ship to. The C library's
// versions differ between implementations by an ulp or more on a few percent of inputs, and what
// they decide here (positions, scores, pixels) must match natively and in the browser. These are
// computed in double with +, -, *, / and sqrt only (all correctly rounded by IEEE 754; the build
// turns off fused multiply-add contraction), then rounded once to the result type.
//
// Accuracy: the float versions are within one ulp of the exact result; the double versions within
// a few ulps. Arguments of the trigonometric functions are reduced exactly for |x| < 1.6e6; larger
// ones lose accuracy (not determinism).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::math {

inline constexpr float PI = 3.14159265358979323846f;

double Sin(double x);
double Cos(double x);
double Tan(double x);
double Atan2(double y, double x);
double Asin(double x);
double Acos(double x);
double Exp2(double x);
double Log2(double x);
// For base >= 0: a negative base gives NaN.
double Pow(double base, double exponent);
double Log10(double x);

inline float Sin(float x) {
  return static_cast<float>(Sin(static_cast<double>(x)));
}
inline float Cos(float x) {
  return static_cast<float>(Cos(static_cast<double>(x)));
}
inline float Tan(float x) {
  return static_cast<float>(Tan(static_cast<double>(x)));
}
inline float Atan2(float y, float x) {
  return static_cast<float>(Atan2(static_cast<double>(y), static_cast<double>(x)));
}
inline float Asin(float x) {
  return static_cast<float>(Asin(static_cast<double>(x)));
}
inline float Acos(float x) {
  return static_cast<float>(Acos(static_cast<double>(x)));
}
inline float Exp2(float x) {
  return static_cast<float>(Exp2(static_cast<double>(x)));
}
inline float Log2(float x) {
  return static_cast<float>(Log2(static_cast<double>(x)));
}
inline float Pow(float base, float exponent) {
  return static_cast<float>(Pow(static_cast<double>(base), static_cast<double>(exponent)));
}
inline float Log10(float x) {
  return static_cast<float>(Log10(static_cast<double>(x)));
}

// A turn of `radians` about the unit vector `axis`.
glm::quat AngleAxis(float radians, const glm::vec3& axis);
// From `from` (k = 0) to `to` (k = 1) at constant angular speed, the shorter way round.
glm::quat Slerp(const glm::quat& from, const glm::quat& to, float k);
// Left-handed perspective projection to depths 0..1, vertical field of view in radians.
glm::mat4 PerspectiveLH(float fieldOfView, float aspect, float nearClip, float farClip);

}  // namespace engine::math
