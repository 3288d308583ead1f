/*
 * Mirrors tracked rigid bodies and colliders into a Box2D world. A physics step copies component
 * and transform state into that world, steps it, writes moving bodies back to their transforms and
 * then sends the trigger events queued on the way. Ray casts work from the components and not from
 * the Box2D world, so they see changes made since the last step. An entry is made when a component
 * is tracked, loses its fixtures or body on removal, and is erased when the component is
 * destroyed.
 */
#include "engine/physics/Physics2D.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/PortableMath.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace engine {

namespace {

// Angles that pass through a quaternion come back slightly changed; a difference up to this size
// counts as no turn, so rounding alone does not move bodies or transforms.
constexpr float ANGLE_TOLERANCE = 1e-6f;
constexpr float DEPTH_TOLERANCE = 1e-5f;

bool Finite(glm::vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Rotation about the world z axis, read from where the rotation takes the x axis.
float ZAngle(const glm::quat& rotation) {
  glm::vec3 x = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
  return math::Atan2(x.y, x.x);
}

float AngleBetween(float a, float b) {
  // The remainder folds the difference into -pi..pi: 3.1 and -3.1 are about 0.083 apart, not 6.2.
  return std::abs(std::remainder(a - b, 2.0f * glm::pi<float>()));
}

// Where an object sits in the plane.
struct Pose2D {
  glm::vec2 position{0.0f};
  float angle = 0.0f;
  bool valid = false;
};

Pose2D PoseOf(const Object& object) {
  glm::vec3 p = object.transform.Position();
  Pose2D pose{glm::vec2(p), ZAngle(object.transform.Rotation()), false};
  pose.valid = Finite(p) && std::isfinite(pose.angle) && std::abs(p.x) <= Shape2D::MAX_COORDINATE &&
               std::abs(p.y) <= Shape2D::MAX_COORDINATE;
  return pose;
}

bool Differs(const b2Body& body, const Pose2D& pose) {
  // Positions are compared exactly. FollowBodies stores the body's own x and y, which an object
  // without a parent reads back unchanged, so a difference there means that something else moved
  // it.
  return body.GetPosition() != b2Vec2(pose.position.x, pose.position.y) ||
         AngleBetween(body.GetAngle(), pose.angle) > ANGLE_TOLERANCE;
}

b2BodyType ToBox2D(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::KINEMATIC:
      return b2_kinematicBody;
    case RigidbodyType2D::STATIC:
      return b2_staticBody;
    case RigidbodyType2D::DYNAMIC:
      break;
  }
  return b2_dynamicBody;
}

bool InMask(int layer, std::uint32_t mask) {
  // The range test must come first, as a shift by a negative or too large count is undefined. With
  // ALL_LAYERS as the mask this serves as a plain range test.
  return layer >= 0 && layer < Physics2D::LAYER_COUNT && ((mask >> layer) & 1u) != 0;
}

// A collider's shape in the frame of the body it moves with, and where that body is.
struct Geometry {
  Rigidbody2D* rigidbody = nullptr;  // null: static, on a body of its own
  const Object* bodyObject = nullptr;
  Pose2D pose;
  Shape2D local;
  glm::mat2 linear{1.0f};
  glm::vec2 translation{0.0f};
  Shape2D shape;  // usable pieces, in the body frame
  std::string problem;
};

// Why a rigid body cannot be in the world, or empty.
std::string BodyProblem(const Rigidbody2D& body, const Pose2D& pose) {
  if (!pose.valid) return "its position is not finite or out of range";
  if (!std::isfinite(body.gravityScale)) return "its gravity scale is not finite";
  return {};
}

// Works from the current components alone, which lets both SyncCollider and Raycast use it. False
// means that the shape must not be used and that the problem text says why.
bool Compute(const Collider2D& collider, Geometry& g) {
  g.rigidbody = collider.AttachedRigidbody();
  g.bodyObject = g.rigidbody ? g.rigidbody->GetObject() : collider.GetObject();
  g.pose = PoseOf(*g.bodyObject);
  // The same BodyProblem test decides in SyncBody whether the body exists, so a body that is left
  // out takes its colliders with it.
  if (g.rigidbody && !BodyProblem(*g.rigidbody, g.pose).empty()) {
    g.problem = "its rigid body is left out";
    return false;
  }
  g.local = collider.LocalShape(g.problem);
  if (!g.problem.empty()) return false;
  if (!g.pose.valid) {
    g.problem = "its position is not finite or out of range";
    return false;
  }
  // The body object's world scale after the local transforms from the body down to the collider.
  glm::mat4 m(1.0f);
  // Parents are multiplied on the left, so the collider's own transform is applied first. The walk
  // stops below the body's object, whose position and angle are carried by the pose.
  for (const Object* o = collider.GetObject(); o && o != g.bodyObject; o = o->Parent())
    m = o->transform.LocalMatrix() * m;
  // Box2D bodies have no scale, so it goes into the shape. With a body scale of 2 and a child 3
  // along x, the child's point x = 1 lands at 2 * (3 + 1) = 8: linear part 2, translation 6.
  m = glm::scale(glm::mat4(1.0f), g.bodyObject->transform.LossyScale()) * m;
  g.linear = glm::mat2(glm::vec2(m[0]), glm::vec2(m[1]));
  g.translation = glm::vec2(m[3]);
  g.shape = g.local.Transformed(g.linear, g.translation).Usable(g.problem);
  return g.problem.empty();
}

void Warn(std::string& last, const std::string& problem, const char* what, const Object& object) {
  // A lasting problem is logged once, not on every step. The sync methods clear the text when the
  // component becomes usable, so the same problem warns again if it returns.
  if (last == problem) return;
  last = problem;
  Log::Warning(std::string(what) + " on '" + object.name + "' ignored: " + problem);
}

template <class Hook>
void SendToBehaviours(Object& object, Hook hook) {
  // The receivers are gathered before the first call because a hook may add, disable or destroy
  // behaviours. Each one is tested again just before its turn, and a hook that returns false ends
  // the round.
  std::vector<Ref<Behaviour>> receivers;
  for (Behaviour* b : object.GetComponents<Behaviour>()) receivers.emplace_back(b);
  for (auto& b : receivers)
    if (b && b->IsActiveAndEnabled() && !hook(*b)) return;
}

}  // namespace

// It is the contact listener and filter of its own b2World, so Box2D's callbacks land next to the
// entries they need. Entries are held by unique_ptr because Box2D user data stores their
// addresses, which have to stay the same while the vectors grow or take sorted inserts.
struct Physics2D::World : b2ContactListener, b2ContactFilter {
  struct Body {
    Ref<Rigidbody2D> ref;
    // Compared by address in Find; the component itself is reached through ref.
    Rigidbody2D* component = nullptr;
    b2Body* body = nullptr;
    // Set when the body is made, changes type or has fixtures added or taken away; UpdateMass
    // clears it.
    bool massDirty = false;
    std::string problem;  // the last one warned about
  };
  struct Collider {
    Ref<Collider2D> ref;
    Collider2D* component = nullptr;
    std::uint64_t index = 0;
    b2Body* ownBody = nullptr;  // the static body used while no rigid body carries the collider
    b2Body* body = nullptr;     // the body holding the fixtures
    std::vector<b2Fixture*> fixtures;
    // What the fixtures were made from.
    Shape2D local;
    glm::mat2 linear{1.0f};
    glm::vec2 translation{0.0f};
    bool trigger = false;
    int layer = 0;
    bool stale = false;   // to be made again even if nothing above changed
    std::string problem;  // the last one warned about
  };
  enum class Kind { BEGIN, END };
  struct Event {
    Kind kind;
    Ref<Collider2D> a, b;
  };
  using Pair = std::pair<std::uint64_t, std::uint64_t>;

  b2World world{b2Vec2(0.0f, -9.81f)};
  std::vector<std::unique_ptr<Body>> bodies;         // in joining order
  std::vector<std::unique_ptr<Collider>> colliders;  // by creation index
  std::map<Pair, int> touching;                      // touching fixture contacts per collider pair
  // Pairs whose contacts a rebuild ended: they end after the step unless the step renews them.
  std::map<Pair, Event> held;
  bool rebuilding = false;
  // Box2D locks its world during a step, and a hook may destroy bodies or fixtures, so the
  // callbacks queue events here and they are sent once the step is over.
  std::deque<Event> events;
  std::array<std::uint32_t, LAYER_COUNT> ignored{};  // bit b of ignored[a]: layers a and b do not meet

  World() {
    world.SetContactListener(this);
    world.SetContactFilter(this);
    // A sleeping body would be left out of the solver and would not react to a changed gravity
    // until something woke it.
    world.SetAllowSleeping(false);
  }

  static Collider* EntryOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider*>(fixture->GetUserData().pointer);
  }

  Collider* Find(const Collider2D& c) {
    // The binary search relies on the order by creation index that Track keeps.
    auto it = std::lower_bound(colliders.begin(), colliders.end(), c.CreationIndex(),
                               [](const auto& e, std::uint64_t index) { return e->index < index; });
    return it != colliders.end() && (*it)->component == &c ? it->get() : nullptr;
  }
  Body* Find(const Rigidbody2D& rb) {
    for (auto& b : bodies)
      if (b->component == &rb) return b.get();
    return nullptr;
  }

  // Contacts.
  bool Counts(b2Contact* contact, Collider*& a, Collider*& b) {
    // A pair counts when at least one side is a sensor; contacts between two solid fixtures send
    // no events.
    if (!contact->GetFixtureA()->IsSensor() && !contact->GetFixtureB()->IsSensor()) return false;
    a = EntryOf(contact->GetFixtureA());
    b = EntryOf(contact->GetFixtureB());
    // Ordering by index gives a pair one key whichever way round Box2D reports it: colliders 7 and
    // 3 are stored as (3, 7).
    if (a->index > b->index) std::swap(a, b);
    return a != b;
  }
  void BeginContact(b2Contact* contact) override {
    Collider *a = nullptr, *b = nullptr;
    if (!Counts(contact, a, b)) return;
    Pair pair{a->index, b->index};
    // A collider can have several fixtures, so contacts are counted per pair. If two pieces touch
    // the same trigger, the count goes 1, 2 and one begin is queued; the end follows when the
    // count is back at 0.
    if (++touching[pair] != 1) return;
    // A pair whose end was held by a rebuild has touched again: the held end is dropped and no
    // begin is queued, so the behaviours notice nothing.
    if (held.erase(pair) == 0) events.push_back({Kind::BEGIN, a->ref, b->ref});
  }
  void EndContact(b2Contact* contact) override {
    Collider *a = nullptr, *b = nullptr;
    if (!Counts(contact, a, b)) return;
    Pair pair{a->index, b->index};
    auto it = touching.find(pair);
    if (it == touching.end() || --it->second > 0) return;
    touching.erase(it);
    Event end{Kind::END, a->ref, b->ref};
    if (rebuilding)
      held.emplace(pair, std::move(end));
    else
      events.push_back(std::move(end));
  }
  bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override {
    int la = EntryOf(fixtureA)->layer, lb = EntryOf(fixtureB)->layer;
    // IgnoreLayerCollision sets the bit in both directions, so testing one is enough. A pair with
    // a layer out of range is not filtered, which also keeps the array index and the shift valid.
    return !(InMask(la, ALL_LAYERS) && InMask(lb, ALL_LAYERS) && ((ignored[la] >> lb) & 1u));
  }

  // Fixtures and bodies.
  void DestroyFixtures(Collider& c) {
    // Destroying a fixture calls EndContact for its touching contacts, and that reads both entries
    // through the user data. Both must therefore still exist at this point.
    for (b2Fixture* f : c.fixtures) c.body->DestroyFixture(f);
    if (!c.fixtures.empty())
      if (auto* owner = reinterpret_cast<Body*>(c.body->GetUserData().pointer)) owner->massDirty = true;
    c.fixtures.clear();
    c.body = nullptr;
  }
  // Takes fixtures out to be made again: contacts that still hold afterwards go on without events.
  void Unbuild(Collider& c) {
    rebuilding = true;
    DestroyFixtures(c);
    rebuilding = false;
  }
  void RemoveBody(Body& b) {
    // The fixtures go first. DestroyBody would free them itself and leave dangling pointers in the
    // collider entries.
    for (auto& c : colliders)
      if (c->body == b.body) DestroyFixtures(*c);
    world.DestroyBody(b.body);
    b.body = nullptr;
  }

  // Bodies come first because colliders attach their fixtures to them. Mass comes last, when the
  // fixtures are settled, so a body with several rebuilt colliders is updated once.
  void Sync() {
    for (auto& b : bodies) SyncBody(*b);
    for (auto& c : colliders) SyncCollider(*c);
    for (auto& b : bodies)
      if (b->body && b->massDirty) UpdateMass(*b);
  }

  void SyncBody(Body& b) {
    Rigidbody2D* rb = b.ref.Get();
    if (!rb || !rb->IsActiveAndEnabled()) return;
    Pose2D pose = PoseOf(*rb->GetObject());
    std::string problem = BodyProblem(*rb, pose);
    if (!problem.empty()) {
      Warn(b.problem, problem, "2D rigid body", *rb->GetObject());
      if (b.body) RemoveBody(b);
      return;
    }
    b.problem.clear();
    b2BodyType type = ToBox2D(rb->bodyType);
    if (!b.body) {
      b2BodyDef def;
      def.type = type;
      def.position.Set(pose.position.x, pose.position.y);
      def.angle = pose.angle;
      def.gravityScale = rb->gravityScale;
      // DestroyFixtures gets from a Box2D body back to this entry through the pointer.
      def.userData.pointer = reinterpret_cast<std::uintptr_t>(&b);
      b.body = world.CreateBody(&def);
      b.massDirty = true;
    } else {
      if (b.body->GetType() != type) {
        // Box2D drops the contacts of a body that changes type; the fixtures are made again so
        // that the contacts which still hold are found in the coming step.
        for (auto& c : colliders)
          if (c->body == b.body) Unbuild(*c);
        b.body->SetType(type);
        b.massDirty = true;
      }
      if (b.body->GetGravityScale() != rb->gravityScale) b.body->SetGravityScale(rb->gravityScale);
      // A pose changed through the transform teleports the body. The call also updates the broad
      // phase for its fixtures, so it is skipped when nothing differs.
      if (Differs(*b.body, pose)) b.body->SetTransform(b2Vec2(pose.position.x, pose.position.y), pose.angle);
    }
    // This comes after the body is made, so a velocity set earlier waits with its flag raised
    // until there is a body to take it. Clearing the flag leaves later velocities to the solver.
    if (rb->velocitySet_) {
      b.body->SetLinearVelocity(b2Vec2(rb->velocity_.x, rb->velocity_.y));
      rb->velocitySet_ = false;
    }
  }

  void SyncCollider(Collider& c) {
    Collider2D* collider = c.ref.Get();
    if (!collider || !collider->IsActiveAndEnabled()) return;
    Geometry g;
    bool usable = Compute(*collider, g);
    Body* owner = g.rigidbody ? Find(*g.rigidbody) : nullptr;
    if (g.rigidbody && (!owner || !owner->body)) {  // its body is left out (and warned about)
      DestroyFixtures(c);
      return;
    }
    if (!usable) {
      Warn(c.problem, g.problem, "2D collider", *collider->GetObject());
      DestroyFixtures(c);
      return;
    }
    c.problem.clear();
    b2Body* target = owner ? owner->body : nullptr;
    // Without a rigid body the collider stands on a static body at its own object's pose. That
    // body is kept, without fixtures, if a rigid body takes over later, and is used again when the
    // collider becomes static once more.
    if (!target) {
      if (!c.ownBody) {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(g.pose.position.x, g.pose.position.y);
        def.angle = g.pose.angle;
        c.ownBody = world.CreateBody(&def);
      } else if (Differs(*c.ownBody, g.pose)) {
        c.ownBody->SetTransform(b2Vec2(g.pose.position.x, g.pose.position.y), g.pose.angle);
      }
      target = c.ownBody;
    }
    int layer = collider->GetObject()->layer;
    // The fixtures stay if nothing they were made from has changed, which keeps their contacts
    // alive. Moving the whole body changes the pose and none of these values, while moving a child
    // collider against its body changes the translation and leads to a rebuild.
    if (!c.fixtures.empty() && !c.stale && c.body == target && c.local == g.local && c.linear == g.linear &&
        c.translation == g.translation && c.trigger == collider->isTrigger && c.layer == layer)
      return;
    Unbuild(c);
    c.stale = false;
    c.body = target;
    c.local = g.local;
    c.linear = g.linear;
    c.translation = g.translation;
    c.trigger = collider->isTrigger;
    c.layer = layer;
    for (const ShapePiece2D& piece : g.shape.pieces) {
      b2FixtureDef def;
      def.isSensor = c.trigger;
      def.density = 0.0f;  // mass is set by UpdateMass, which guards Box2D's inertia checks
      def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
      // Both shapes are declared outside the branches because def.shape points at one of them
      // until CreateFixture has made its own copy.
      b2CircleShape circle;
      b2PolygonShape polygon;
      if (piece.circle) {
        circle.m_p.Set(piece.center.x, piece.center.y);
        circle.m_radius = piece.radius;
        def.shape = &circle;
      } else {
        // A piece may have at most MAX_CORNERS corners, the size of this buffer.
        std::array<b2Vec2, Shape2D::MAX_CORNERS> corners;
        for (std::size_t i = 0; i < piece.corners.size(); ++i)
          corners[i].Set(piece.corners[i].x, piece.corners[i].y);
        polygon.Set(corners.data(), static_cast<int32>(piece.corners.size()));
        def.shape = &polygon;
      }
      c.fixtures.push_back(target->CreateFixture(&def));
    }
    if (owner) owner->massDirty = true;
  }

  // Unit density over the solid fixtures. An inertia that float rounding would leave at zero or
  // below (a small shape far from the body's origin) becomes no turning at all.
  static void UpdateMass(Body& b) {
    b.massDirty = false;
    // Box2D gives mass to dynamic bodies alone. A later change to dynamic marks the mass again in
    // SyncBody.
    if (b.body->GetType() != b2_dynamicBody) return;
    double mass = 0.0, cx = 0.0, cy = 0.0, inertia = 0.0;
    for (b2Fixture* f = b.body->GetFixtureList(); f; f = f->GetNext()) {
      // Triggers add no mass. A body with nothing solid on it keeps the defaults below: mass 1,
      // centred on its origin, without turning.
      if (f->IsSensor()) continue;
      b2MassData piece;
      f->GetShape()->ComputeMass(&piece, 1.0f);
      mass += piece.mass;
      // Sums of mass times position, kept in double: mass 1 at x = 0 and mass 3 at x = 4 give cx =
      // 12 and a centre at 12 / 4 = 3.
      cx += static_cast<double>(piece.mass) * piece.center.x;
      cy += static_cast<double>(piece.mass) * piece.center.y;
      inertia += piece.I;
    }
    b2MassData data;
    data.mass = 1.0f;
    data.center.SetZero();
    data.I = 0.0f;
    if (mass > 0.0) {
      data.mass = static_cast<float>(mass);
      data.center.Set(static_cast<float>(cx / mass), static_cast<float>(cy / mass));
      // ComputeMass gives inertia about the body's origin. By the parallel axis theorem the share
      // due to the centre's distance is taken off, in the example above 12 * 12 / 4 = 36, which
      // leaves the inertia about the centre of mass.
      double centred = inertia - (cx * cx + cy * cy) / mass;
      float arm = data.mass * b2Dot(data.center, data.center);
      data.I = static_cast<float>(centred) + arm;
      if (!(centred > 0.0 && data.I - arm > 1e-6f * data.I)) data.I = 0.0f;
    }
    b.body->SetMassData(&data);
  }

  // Transforms of moving bodies follow them (z and the other rotation axes are kept).
  void FollowBodies() {
    for (auto& b : bodies) {
      Rigidbody2D* rb = b->ref.Get();
      // A static body follows its transform and does not write back to it.
      if (!b->body || !rb || b->body->GetType() == b2_staticBody) continue;
      Transform& t = rb->GetObject()->transform;
      b2Vec2 p = b->body->GetPosition();
      glm::vec3 position = t.Position();
      if (position.x != p.x || position.y != p.y) t.Position(glm::vec3(p.x, p.y, position.z));
      // The remainder picks the shorter way round: from 350 to 10 degrees it is +20, not -340.
      // Multiplying on the left turns about the world z axis, so tilt about the other axes is
      // kept.
      float turn = std::remainder(b->body->GetAngle() - ZAngle(t.Rotation()), 2.0f * glm::pi<float>());
      if (std::abs(turn) > ANGLE_TOLERANCE)
        t.Rotation(math::AngleAxis(turn, glm::vec3(0.0f, 0.0f, 1.0f)) * t.Rotation());
      b2Vec2 v = b->body->GetLinearVelocity();
      // The flag is not raised here, so the solver's result is not handed back as a new velocity
      // in the next sync.
      rb->velocity_ = glm::vec2(v.x, v.y);
    }
  }

  void Deliver() {
    for (auto& [pair, end] : held) events.push_back(std::move(end));
    held.clear();
    DeliverQueued();
  }
  void DeliverQueued() {
    while (!events.empty()) {
      // The event leaves the queue before it is sent, because a hook may destroy a collider, and
      // ComponentDestroyed then runs this same loop on the same queue. An event still at the front
      // would be sent twice.
      Event e = std::move(events.front());
      events.pop_front();
      Send(e.kind, e.a, e.b);
      Send(e.kind, e.b, e.a);
    }
  }
  static void Send(Kind kind, const Ref<Collider2D>& self, const Ref<Collider2D>& other) {
    if (!self || !other) return;
    SendToBehaviours(*self->GetObject(), [&](Behaviour& b) {
      // An earlier hook in this round may have destroyed the other collider; returning false stops
      // the round before it is dereferenced.
      if (!other) return false;
      if (kind == Kind::BEGIN)
        b.OnTriggerBegin(*other);
      else
        b.OnTriggerEnd(*other);
      return true;
    });
  }
};

Physics2D::Physics2D(Runtime& runtime)
    : runtime_(runtime), world_(std::make_unique<World>()), pointer_(*this) {
  // A collider enabled before this system existed found none to join in OnEnable, so components
  // that are already active are gathered here.
  for (Rigidbody2D* rb : runtime.FindObjectsOfType<Rigidbody2D>())
    if (rb->IsActiveAndEnabled()) Track(*rb);
  for (Collider2D* c : runtime.FindObjectsOfType<Collider2D>())
    if (c->IsActiveAndEnabled()) Track(*c);
}

// Defined here because World must be a complete type where its unique_ptr is destroyed.
Physics2D::~Physics2D() = default;

Physics2D& Physics2D::Ensure(Runtime& runtime) {
  if (Physics2D* physics = runtime.GetSystem<Physics2D>()) return *physics;
  return *runtime.AddSystem<Physics2D>(runtime);
}

Physics2D* Physics2D::Of(const Component& component) {
  Object* object = component.GetObject();
  // Null covers a component without an object, an object without a runtime and a runtime that has
  // no 2D physics yet.
  return object && object->GetRuntime() ? object->GetRuntime()->GetSystem<Physics2D>() : nullptr;
}

glm::vec2 Physics2D::Gravity() const {
  b2Vec2 g = world_->world.GetGravity();
  return {g.x, g.y};
}

void Physics2D::Gravity(glm::vec2 gravity) {
  // A NaN would spread into the velocities and positions of dynamic bodies in the next step.
  if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) {
    Log::Warning("2D physics: a gravity that is not finite was ignored");
    return;
  }
  world_->world.SetGravity(b2Vec2(gravity.x, gravity.y));
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (!InMask(layerA, ALL_LAYERS) || !InMask(layerB, ALL_LAYERS)) {
    Log::Warning("2D physics: layers " + std::to_string(layerA) + " and " + std::to_string(layerB) +
                 " are not both in 0.." + std::to_string(LAYER_COUNT - 1));
    return;
  }
  auto& ignored = world_->ignored;
  // Both directions are stored, so a lookup works in either order: for layers 2 and 5, bit 5 of
  // ignored[2] and bit 2 of ignored[5] change together.
  auto set = [&](int a, int b) {
    if (ignore)
      ignored[a] |= 1u << b;
    else
      ignored[a] &= ~(1u << b);
  };
  set(layerA, layerB);
  set(layerB, layerA);
  // Every collider is made again in the next step, where its pairs are filtered anew (Box2D's own
  // refiltering would find new pairs only a step later).
  for (auto& c : world_->colliders) c->stale = true;
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) const {
  return InMask(layerA, ALL_LAYERS) && InMask(layerB, ALL_LAYERS) &&
         ((world_->ignored[layerA] >> layerB) & 1u);
}

bool Physics2D::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit2D& hit, float maxDistance,
                        std::uint32_t layerMask) const {
  float length = glm::length(direction);
  if (!Finite(origin) || !Finite(direction) || !(length > 0.0f) || std::isnan(maxDistance)) return false;
  glm::vec3 d = direction / length;
  if (d.z == 0.0f) return false;  // along the planes of the colliders
  bool found = false;
  int bestKey = 0;
  // The entries run in creation order, so a later collider that ties in depth and key replaces an
  // earlier one.
  for (const auto& entry : world_->colliders) {
    Collider2D* c = entry->ref.Get();
    if (!c || !c->IsActiveAndEnabled() || !InMask(c->GetObject()->layer, layerMask)) continue;
    // Distance along the ray to the plane at the collider's depth: from z = -10 to z = 0 with d.z
    // = 0.5 it is 20. Written this way round, the next test also turns away NaN.
    float t = (c->GetObject()->transform.Position().z - origin.z) / d.z;
    if (!(t >= 0.0f && t <= maxDistance)) continue;
    int key = tieBreak_ ? tieBreak_(*c) : 0;
    if (found) {
      // Depths that differ by rounding only count as the same.
      float tolerance = DEPTH_TOLERANCE * std::max(1.0f, hit.distance);
      // At a distance of 10 the tolerance is 0.0001, so 10.00005 is a tie, decided by the key,
      // while 9.99 wins whatever its key. These cheap tests come before Compute, which walks the
      // hierarchy and builds the shape.
      if (t > hit.distance + tolerance) continue;
      if (t >= hit.distance - tolerance && key < bestKey) continue;  // equal keys: the later created wins
    }
    Geometry g;
    if (!Compute(*c, g)) continue;
    glm::vec3 point = origin + t * d;
    // The shape is in the body's frame, so the point is turned back by the body's angle: at 90
    // degrees an offset of (0, 1) becomes (1, 0).
    float cs = math::Cos(g.pose.angle), sn = math::Sin(g.pose.angle);
    glm::vec2 rel = glm::vec2(point) - g.pose.position;
    if (!g.shape.Contains(glm::vec2(cs * rel.x + sn * rel.y, -sn * rel.x + cs * rel.y))) continue;
    found = true;
    bestKey = key;
    hit.collider = c;
    hit.point = point;
    hit.distance = t;
  }
  return found;
}

void Physics2D::PhysicsStep(double step) {
  World& w = *world_;
  w.Sync();
  // The solver runs 8 velocity and 3 position iterations; more of them would cost time and resolve
  // stacked contacts more closely.
  w.world.Step(static_cast<float>(step), 8, 3);
  w.FollowBodies();
  w.Deliver();
}

void Physics2D::Input() {
  pointer_.Route(runtime_.GetInput());
}

void Physics2D::ComponentDestroyed(Component& component) {
  World& w = *world_;
  if (auto* collider = dynamic_cast<Collider2D*>(&component)) {
    if (World::Collider* c = w.Find(*collider)) {
      // The fixtures are destroyed while the entry still exists, since EndContact reads it and
      // queues the ends. The entry can go after that, when no fixture points to it any more.
      w.DestroyFixtures(*c);
      if (c->ownBody) w.world.DestroyBody(c->ownBody);
      w.colliders.erase(
          std::find_if(w.colliders.begin(), w.colliders.end(), [&](const auto& e) { return e.get() == c; }));
      // Its ends go out now, while the others can still be handed this collider.
      w.DeliverQueued();
    }
  } else if (auto* rb = dynamic_cast<Rigidbody2D*>(&component)) {
    if (World::Body* b = w.Find(*rb)) {
      // The body's colliders keep their entries but lose their fixtures. The next sync puts them
      // on another active body further up or makes them static.
      if (b->body) w.RemoveBody(*b);
      w.bodies.erase(
          std::find_if(w.bodies.begin(), w.bodies.end(), [&](const auto& e) { return e.get() == b; }));
    }
  }
}

void Physics2D::Track(Collider2D& collider) {
  World& w = *world_;
  // A collider that is enabled again already has its entry, so this leaves it alone and the next
  // sync makes the fixtures.
  if (w.Find(collider)) return;
  auto entry = std::make_unique<World::Collider>();
  entry->ref = Ref<Collider2D>(&collider);
  entry->component = &collider;
  entry->index = collider.CreationIndex();
  // A collider built early but enabled late belongs in the middle, so the place is searched for;
  // Find and the ties in Raycast depend on this order.
  auto at = std::lower_bound(w.colliders.begin(), w.colliders.end(), entry->index,
                             [](const auto& e, std::uint64_t index) { return e->index < index; });
  w.colliders.insert(at, std::move(entry));
}

void Physics2D::Track(Rigidbody2D& body) {
  World& w = *world_;
  if (w.Find(body)) return;
  auto entry = std::make_unique<World::Body>();
  entry->ref = Ref<Rigidbody2D>(&body);
  entry->component = &body;
  w.bodies.push_back(std::move(entry));
}

void Physics2D::Remove(Collider2D& collider) {
  // The entry stays until the component is destroyed. Ends caused here are queued and go out with
  // the next delivery.
  if (World::Collider* c = world_->Find(collider)) world_->DestroyFixtures(*c);
}

void Physics2D::Remove(Rigidbody2D& body) {
  // The body is null before the first sync and while the component is left out because of a
  // problem.
  if (World::Body* b = world_->Find(body); b && b->body) world_->RemoveBody(*b);
}

}  // namespace engine
