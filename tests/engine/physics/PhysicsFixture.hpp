#pragma once
// A runtime with the 2D physics system, and helpers that build bodies and colliders in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/PolygonCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace physics_test {

using namespace engine;

// Writes down the trigger and pointer events its object receives ("begin coin", "down").
class Journal : public Behaviour {
 public:
  std::vector<std::string> lines;
  void OnTriggerBegin(Collider2D& other) override { lines.push_back("begin " + other.GetObject()->name); }
  void OnTriggerEnd(Collider2D& other) override { lines.push_back("end " + other.GetObject()->name); }
  void OnPointerDown() override { lines.push_back("down"); }
  void OnPointerDrag() override { lines.push_back("drag"); }
  void OnPointerUp() override { lines.push_back("up"); }
  std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

using Lines = std::vector<std::string>;

// For events whose order within one step Box2D decides.
inline Lines Sorted(Lines lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() { Log::Echo(false); }

  // One frame of exactly one physics step.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) rt.Frame(Clock::PHYSICS_STEP);
  }

  Object* Make(const std::string& name, glm::vec3 position, Object* parent = nullptr) {
    Object* o = rt.CreateObject(name, parent);
    o->transform.localPosition = position;
    return o;
  }
  template <class C>
  C* With(Object* o, bool trigger = false) {
    C* c = o->AddComponent<C>();
    c->isTrigger = trigger;
    return c;
  }
  BoxCollider2D* Box(const std::string& name, glm::vec2 position, glm::vec2 size, bool trigger = false) {
    auto* box = With<BoxCollider2D>(Make(name, glm::vec3(position, 0.0f)), trigger);
    box->size = size;
    return box;
  }
  // A dynamic body that code moves (gravity scale 0) with a circle trigger and a journal.
  Journal* Mover(const std::string& name, glm::vec2 position, float radius = 0.5f) {
    Object* o = Make(name, glm::vec3(position, 0.0f));
    o->AddComponent<Rigidbody2D>()->gravityScale = 0.0f;
    With<CircleCollider2D>(o, true)->radius = radius;
    return o->AddComponent<Journal>();
  }

  Runtime rt;
  Physics2D& physics = Physics2D::Ensure(rt);
};

}  // namespace physics_test
