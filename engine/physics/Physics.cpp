/*
 * Casts a ray by testing the active boxes one by one, each in its own space, and keeping the
 * nearest entry. The direction is normalized first, so the ray parameter is a world distance. The
 * hit is written as nearer boxes turn up and stays untouched when nothing is met. A box remembers
 * its last problem, so a warning is logged when the reason changes and not on every cast.
 */
#include "engine/physics/Physics.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/BoxCollider.hpp"

namespace engine {

namespace {

bool Finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Why a box cannot be hit, or empty.
std::string Problem(const BoxCollider& box, const glm::mat4& world) {
  if (!Finite(box.center) || !Finite(box.size)) return "its centre or size is not finite";
  if (!(box.size.x > 0.0f && box.size.y > 0.0f && box.size.z > 0.0f)) return "it has zero size";
  for (int c = 0; c < 4; ++c)
    if (!Finite(glm::vec3(world[c]))) return "its transform is not finite";
  // Raycast inverts this matrix, which is impossible when the determinant is zero.
  float det = glm::determinant(glm::mat3(world));
  if (!std::isfinite(det) || det == 0.0f) return "its object has zero scale";
  return {};
}

// Where the ray (origin + t * direction) enters the box; false when it misses or starts inside.
bool Enter(glm::vec3 origin, glm::vec3 direction, glm::vec3 low, glm::vec3 high, float& enter) {
  float entry = -std::numeric_limits<float>::infinity(), leave = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to these two faces does not cross them, so it misses unless the origin lies
    // between them.
    if (direction[i] == 0.0f) {
      if (origin[i] < low[i] || origin[i] > high[i]) return false;
      continue;
    }
    // With faces at -1 and 1, origin -3 and direction 2, the ray is between them from t = 1 to t =
    // 2. It is in the box while the intervals of the three axes overlap.
    float t1 = (low[i] - origin[i]) / direction[i], t2 = (high[i] - origin[i]) / direction[i];
    if (t1 > t2) std::swap(t1, t2);
    entry = std::max(entry, t1);
    leave = std::min(leave, t2);
    if (entry > leave) return false;
  }
  // A negative entry means that the origin is inside the box or already past it.
  if (entry < 0.0f) return false;
  enter = entry;
  return true;
}

}  // namespace

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask) {
  float length = glm::length(direction);
  if (!Finite(origin) || !Finite(direction) || !(length > 0.0f) || std::isnan(maxDistance)) {
    Log::Warning("Physics::Raycast: a ray needs a finite origin and a direction");
    return false;
  }
  glm::vec3 d = direction / length;
  bool found = false;
  if (!Runtime::HasCurrent()) return false;
  for (BoxCollider* box : Runtime::Current().FindObjectsOfType<BoxCollider>()) {
    if (!box->IsActiveAndEnabled()) continue;
    int layer = box->GetObject()->layer;
    // The range is tested before the shift, because shifting a 32-bit value by a negative count or
    // by 32 and more is undefined.
    if (layer < 0 || layer >= 32 || ((layerMask >> layer) & 1u) == 0) continue;
    glm::mat4 world = box->GetTransform().WorldMatrix();
    std::string problem = Problem(*box, world);
    if (problem != box->problem_) {
      box->problem_ = problem;
      if (!problem.empty())
        Log::Warning("Box collider on '" + box->GetObject()->name + "' ignored: " + problem);
    }
    if (!problem.empty()) continue;
    // In the box's space the ray keeps its parameter, so t is the world distance along d.
    glm::mat4 toLocal = glm::inverse(world);
    glm::vec3 localOrigin(toLocal * glm::vec4(origin, 1.0f));
    glm::vec3 localDirection(toLocal * glm::vec4(d, 0.0f));
    glm::vec3 half = box->size * 0.5f;
    float t = 0.0f;
    if (!Enter(localOrigin, localDirection, box->center - half, box->center + half, t)) continue;
    // At equal distance the box found first stays.
    if (t > maxDistance || (found && t >= hit.distance)) continue;
    found = true;
    hit.point = origin + t * d;
    hit.distance = t;
    hit.collider = box;
  }
  return found;
}

}  // namespace engine
