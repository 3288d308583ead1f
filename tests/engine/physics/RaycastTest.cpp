/*
 * Casts rays at 3D boxes through the static Physics::Raycast and at 2D colliders through the
 * fixture's Physics2D, which meets a 2D shape as a flat figure at its object's z. None of these
 * tests runs a frame, so the answers must come from the transforms, sizes and enabled states as
 * they are at the moment of the call. Distances are world units along the ray, whatever the length
 * of the direction passed in.
 */
#include <cmath>
#include <limits>

#include "PhysicsFixture.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Physics.hpp"

namespace physics_test {
namespace {

constexpr float INF = std::numeric_limits<float>::infinity();

// Rows differ from the first one in one respect or a few, so a failing row points at its cause. A
// ray along a face and a box exactly at maxDistance count as hits, while a ray that starts inside
// the box counts as a miss.
TEST(RaycastTest, RayAgainstOneBox) {
  struct Case {
    const char* what;
    glm::vec3 center, size, euler, scale;
    glm::vec3 origin, direction;
    float maxDistance;
    std::uint32_t mask;
    // The sign carries the expected result, so a hit at distance 0 would still count as a hit.
    float distance;  // negative: a miss
  };
  // Size 1 at scale 2 gives a side of 2; turned 45 degrees, an upright edge faces the ray at half
  // the diagonal, sqrt(2), from the centre: 10 - 1.4142 = 8.5858.
  const float diagonal = 10.0f - std::sqrt(2.0f);
  const Case cases[] = {
      {"straight on", {0, 0, 0}, {2, 2, 2}, {0, 0, 0}, {1, 1, 1}, {0, 0, -10}, {0, 0, 1}, INF, ~0u, 9.0f},
      {"direction not unit length",
       {0, 0, 0},
       {2, 2, 2},
       {0, 0, 0},
       {1, 1, 1},
       {0, 0, -10},
       {0, 0, 5},
       INF,
       ~0u,
       9.0f},
      {"beside it", {0, 0, 0}, {2, 2, 2}, {0, 0, 0}, {1, 1, 1}, {1.5f, 0, -10}, {0, 0, 1}, INF, ~0u, -1.0f},
      {"grazing the edge",
       {0, 0, 0},
       {2, 2, 2},
       {0, 0, 0},
       {1, 1, 1},
       {1.0f, 0, -10},
       {0, 0, 1},
       INF,
       ~0u,
       9.0f},
      {"pointing away", {0, 0, 0}, {2, 2, 2}, {0, 0, 0}, {1, 1, 1}, {0, 0, -10}, {0, 0, -1}, INF, ~0u, -1.0f},
      {"short of it", {0, 0, 0}, {2, 2, 2}, {0, 0, 0}, {1, 1, 1}, {0, 0, -10}, {0, 0, 1}, 8.9f, ~0u, -1.0f},
      {"just reaching", {0, 0, 0}, {2, 2, 2}, {0, 0, 0}, {1, 1, 1}, {0, 0, -10}, {0, 0, 1}, 9.0f, ~0u, 9.0f},
      {"layer masked out",
       {0, 0, 0},
       {2, 2, 2},
       {0, 0, 0},
       {1, 1, 1},
       {0, 0, -10},
       {0, 0, 1},
       INF,
       ~(1u << 6),
       -1.0f},
      {"only its layer",
       {0, 0, 0},
       {2, 2, 2},
       {0, 0, 0},
       {1, 1, 1},
       {0, 0, -10},
       {0, 0, 1},
       INF,
       1u << 6,
       9.0f},
      {"starting inside",
       {0, 0, 0},
       {2, 2, 2},
       {0, 0, 0},
       {1, 1, 1},
       {0, 0.5f, 0},
       {0, 0, 1},
       INF,
       ~0u,
       -1.0f},
      {"offset centre", {0, 0, 1}, {2, 2, 2}, {0, 0, 0}, {1, 1, 1}, {0, 0, -10}, {0, 0, 1}, INF, ~0u, 10.0f},
      {"turned and scaled",
       {0, 0, 0},
       {1, 1, 1},
       {0, 45, 0},
       {2, 2, 2},
       {0, 0, -10},
       {0, 0, 1},
       INF,
       ~0u,
       diagonal},
      {"from the side", {0, 0, 0}, {2, 4, 2}, {0, 0, 0}, {1, 1, 1}, {0, -10, 0}, {0, 1, 0}, INF, ~0u, 8.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new runtime for each row keeps the box of one row out of the ray of the next.
    Runtime rt;
    Object* o = rt.CreateObject("box");
    // Matches the 1u << 6 in the two mask rows; the other rows let all layers through.
    o->layer = 6;
    o->transform.localPosition = {0, 0, 0};
    o->transform.LocalEulerAngles(c.euler);
    o->transform.localScale = c.scale;
    auto* box = o->AddComponent<BoxCollider>();
    box->center = c.center;
    box->size = c.size;
    RaycastHit hit;
    bool found = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask);
    ASSERT_EQ(found, c.distance >= 0.0f);
    // The hit is read only after a successful cast.
    if (!found) continue;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_EQ(hit.collider, box);
    // Normalizing puts the point at the right place for the direction {0, 0, 5} too: 9 units along
    // it, not 45.
    glm::vec3 expected = c.origin + glm::normalize(c.direction) * c.distance;
    EXPECT_NEAR(glm::distance(hit.point, expected), 0.0f, 1e-4f);
  }
}

TEST(RaycastTest, NearestBoxWinsAndInactiveOrDisabledBoxesAreSkipped) {
  Runtime rt;
  auto place = [&](const char* name, float z) {
    Object* o = rt.CreateObject(name);
    o->transform.localPosition = {0, 0, z};
    return o->AddComponent<BoxCollider>();
  };
  // Created from far to near, so taking the first box made would give the wrong answer.
  BoxCollider* far = place("far", 10.0f);
  BoxCollider* middle = place("middle", 5.0f);
  BoxCollider* nearest = place("nearest", 2.0f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, nearest);
  // The box's centre is at 2 and its default half size is 0.5.
  EXPECT_FLOAT_EQ(hit.distance, 1.5f);
  // Two ways out of the query, the whole object for one box and just the component for the other,
  // which leaves the box at z = 10.
  nearest->GetObject()->SetActive(false);
  middle->Enabled(false);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, far);
}

using Raycast2DTest = PhysicsTest;

TEST_F(Raycast2DTest, FirstColliderAtItsDepthWithLayerMasks) {
  auto* front = With<CircleCollider2D>(Make("front", {0, 0, 0}));
  auto* back = Box("back", {0.0f, 0.0f}, {4.0f, 4.0f});
  back->GetTransform().localPosition.z = 2.0f;
  back->GetObject()->layer = 1;
  RaycastHit2D hit;
  // The circle's plane is 10 units away and the box's 12, and the ray passes through both shapes.
  ASSERT_TRUE(physics.Raycast({0, 0, -10}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, front);
  EXPECT_FLOAT_EQ(hit.distance, 10.0f);
  ASSERT_TRUE(physics.Raycast({0, 0, -10}, {0, 0, 1}, hit, INF, 1u << 1));
  EXPECT_EQ(hit.collider, back);
  EXPECT_EQ(hit.point, glm::vec3(0, 0, 2));
  // The box is on the right layer but 12 units away, beyond the limit of 11.
  EXPECT_FALSE(physics.Raycast({0, 0, -10}, {0, 0, 1}, hit, 11.0f, 1u << 1));
  EXPECT_FALSE(physics.Raycast({0, 0, -10}, {0, 0, 1}, hit, INF, 1u << 2));
  // The circle (radius 0.5) is passed by here; the box behind is met.
  ASSERT_TRUE(physics.Raycast({0.7f, 0, -10}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, back);
  // A slanted ray meets each plane where it crosses it.
  ASSERT_TRUE(physics.Raycast({-2, 0, -10}, {0.1f, 0, 1}, hit));
  // At z = 0 the ray is at x = -1, outside the circle of radius 0.5, so it goes on to the box.
  EXPECT_EQ(hit.collider, back);
  EXPECT_NEAR(hit.point.x, -0.8f, 1e-5f);
  // Reaching z = 2 takes 12 units in z and 1.2 in x: x = -2 + 1.2 = -0.8, and the length is
  // sqrt(12 * 12 + 1.2 * 1.2).
  EXPECT_NEAR(hit.distance, std::sqrt(144.0f + 1.44f), 1e-4f);
  // Rays along the planes, or backwards, meet nothing.
  EXPECT_FALSE(physics.Raycast({-5, 0, 0}, {1, 0, 0}, hit));
  EXPECT_FALSE(physics.Raycast({0, 0, 10}, {0, 0, 1}, hit));
}

TEST_F(Raycast2DTest, ShapesAreTestedWhereTheirObjectsAreNow) {
  // A body turned a quarter, with a box on a child offset along the body's x axis.
  Object* body = Make("body", {5, 5, 0});
  body->AddComponent<Rigidbody2D>()->gravityScale = 0.0f;
  body->transform.LocalEulerAngles({0, 0, 90});
  Object* arm = Make("arm", {2, 0, 0}, body);
  With<BoxCollider2D>(arm)->size = {1.0f, 1.0f};
  auto* u = With<PolygonCollider2D>(Make("u", {-5, 0, 0}));
  // Spans 0..3 both ways; the offset below centres it on its object, so in the world it covers x
  // -6.5..-3.5 and y -1.5..1.5.
  u->points = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
  u->offset = {-1.5f, -1.5f};

  auto at = [&](float x, float y) -> Object* {
    RaycastHit2D hit;
    return physics.Raycast({x, y, -10}, {0, 0, 1}, hit) ? hit.collider->GetObject() : nullptr;
  };
  // The quarter turn takes the arm's offset (2, 0) to (0, 2), so it sits at (5, 7). Ignoring the
  // parent's rotation would put it at (7, 5), which the next line rules out.
  EXPECT_EQ(at(5, 7), arm);  // no physics step has run yet
  EXPECT_EQ(at(7, 5), nullptr);
  EXPECT_EQ(at(-6, 0.5f), u->GetObject());  // left arm
  EXPECT_EQ(at(-5, 0.5f), nullptr);         // the gap
  EXPECT_EQ(at(-5, -1), u->GetObject());    // the base
  // Moving the parent alone must carry the arm along, still turned: (0, 20) + (0, 2).
  body->transform.localPosition = {0, 20, 0};
  EXPECT_EQ(at(0, 22), arm);
  u->Enabled(false);
  EXPECT_EQ(at(-6, 0.5f), nullptr);
}

// Both boxes cover x = 0.2, one spanning -1..1 and the other -0.5..1.5.
TEST_F(Raycast2DTest, SameDepthTiesGoToTheHigherKeyThenTheLaterCreated) {
  BoxCollider2D* first = Box("first", {0, 0}, {2, 2});
  BoxCollider2D* second = Box("second", {0.5f, 0}, {2, 2});
  // A hair behind the first box, so an exact depth comparison would pick the first; depths this
  // close must count as equal for creation order to decide.
  second->GetTransform().localPosition.z = 1e-6f;  // the same depth but for rounding
  RaycastHit2D hit;
  ASSERT_TRUE(physics.Raycast({0.2f, 0, -10}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, second);
  // The key is asked before creation order, so the 1 for the older box outweighs the other being
  // newer.
  physics.TieBreak([&](const Collider2D& c) { return &c == first ? 1 : 0; });
  ASSERT_TRUE(physics.Raycast({0.2f, 0, -10}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, first);
}

}  // namespace
}  // namespace physics_test
