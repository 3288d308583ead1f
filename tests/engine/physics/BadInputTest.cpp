/*
 * Feeds unusable sizes, shapes, positions, scales and rays to the 2D and 3D physics and checks
 * that they are reported and left out. In 2D a trigger-carrying player at the origin records its
 * contacts in a Journal, while a LogCapture counts the warnings as frames of one physics step go
 * by. The 3D test needs no frames, because the ray cast itself reports the broken boxes. A
 * repaired collider has to work again, so being left out is not permanent.
 */
#include <functional>
#include <limits>

#include "PhysicsFixture.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Physics.hpp"

namespace physics_test {
namespace {

// Compares false with everything, so a check such as size <= 0 lets it through and finiteness
// needs a check of its own.
const float NaN = std::numeric_limits<float>::quiet_NaN();

// Each case spoils a collider that sits under a trigger-carrying body: Box2D must never see it.
TEST(BadInputTest, UnusableCollidersAreWarnedAboutOnceAndLeftOut) {
  // The spoil function sets up the object named 'bad', and warning is a part of the message
  // expected for it.
  struct Case {
    const char* what;
    std::function<void(Object&)> spoil;
    const char* warning;
  };
  const Case cases[] = {
      {"box of zero width",
       [](Object& o) {
         o.AddComponent<BoxCollider2D>()->size = {0, 1};
       },
       "zero size"},
      {"box of negative size",
       [](Object& o) {
         o.AddComponent<BoxCollider2D>()->size = {-1, -1};
       },
       "zero size"},
      {"box too thin for Box2D",
       [](Object& o) {
         // Greater than zero, so a plain test for zero would not catch it, yet it is reported in
         // the same way.
         o.AddComponent<BoxCollider2D>()->size = {1, 0.001f};
       },
       "zero size"},
      {"box size not a number",
       [](Object& o) {
         o.AddComponent<BoxCollider2D>()->size = {NaN, 1};
       },
       "not finite"},
      {"circle of zero radius", [](Object& o) { o.AddComponent<CircleCollider2D>()->radius = 0; },
       "zero size"},
      {"circle offset not a number",
       [](Object& o) {
         o.AddComponent<CircleCollider2D>()->offset = {0, NaN};
       },
       "not finite"},
      {"polygon without points", [](Object& o) { o.AddComponent<PolygonCollider2D>(); }, "at least 3 points"},
      {"polygon on one line",
       [](Object& o) {
         // All three points have y 0, so the enclosed area is 0 although the points differ.
         o.AddComponent<PolygonCollider2D>()->points = {{0, 0}, {1, 0}, {2, 0}};
       },
       "no area"},
      {"polygon crossing itself",
       [](Object& o) {
         // The edge from (-1, -1) to (1, 1) and the edge from (1, -1) to (-1, 1) meet at the
         // origin.
         o.AddComponent<PolygonCollider2D>()->points = {{-1, -1}, {1, 1}, {1, -1}, {-1, 1}};
       },
       "crosses itself"},
      {"polygon point not a number",
       [](Object& o) {
         o.AddComponent<PolygonCollider2D>()->points = {{0, 0}, {1, 0}, {NaN, 1}};
       },
       "not finite"},
      {"position not a number",
       [](Object& o) {
         o.transform.localPosition.x = NaN;
         o.AddComponent<BoxCollider2D>();
       },
       "position is not finite"},
      {"position out of range",
       [](Object& o) {
         // A finite float, but far too large to simulate; it shares the message of the NaN
         // position.
         o.transform.localPosition.x = 1e30f;
         o.AddComponent<BoxCollider2D>();
       },
       "position is not finite"},
      {"zero scale",
       [](Object& o) {
         // The box keeps its default size; the scale is what flattens it.
         o.transform.localScale = {1, 0, 1};
         o.AddComponent<BoxCollider2D>();
       },
       "zero size"},
      {"scale not a number",
       [](Object& o) {
         o.transform.localScale = {NaN, 1, 1};
         o.AddComponent<BoxCollider2D>();
       },
       "not finite"},
      {"body position not a number",
       [](Object& o) {
         // When the body itself is unusable the warning names the body, and its collider must not
         // add a second one, since exactly one line is expected per case.
         o.AddComponent<Rigidbody2D>()->gravityScale = 0;
         o.AddComponent<BoxCollider2D>();
         o.transform.localPosition.y = NaN;
       },
       "2D rigid body on 'bad' ignored: its position is not finite"},
      {"body gravity scale not a number",
       [](Object& o) {
         o.AddComponent<Rigidbody2D>()->gravityScale = NaN;
         o.AddComponent<BoxCollider2D>();
       },
       "2D rigid body on 'bad' ignored: its gravity scale is not finite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh log and runtime for each case, so neither warnings nor colliders carry over.
    LogCapture log;
    Runtime rt;
    Physics2D& physics = Physics2D::Ensure(rt);
    Object* player = rt.CreateObject("player");
    // Without gravity the player stays at the origin, on top of the spoiled collider.
    player->AddComponent<Rigidbody2D>()->gravityScale = 0;
    player->AddComponent<CircleCollider2D>()->isTrigger = true;
    auto* journal = player->AddComponent<Journal>();
    Object* bad = rt.CreateObject("bad");
    c.spoil(*bad);
    // Each frame is exactly one physics step. Five of them show that the warning comes once and
    // not on every step.
    for (int i = 0; i < 5; ++i) rt.Frame(Clock::PHYSICS_STEP);
    // Not even a begin: the spoiled collider never became a contact.
    EXPECT_TRUE(journal->Take().empty());
    EXPECT_EQ(log.Count("on 'bad' ignored"), 1u) << (log.Lines().empty() ? "" : log.Lines().back().text);
    EXPECT_TRUE(log.Contains(c.warning));
    RaycastHit2D hit;  // the bad one would win the tie with the player, being later
    ASSERT_TRUE(physics.Raycast({0.2f, 0.2f, -10}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->GetObject(), player);
  }
}

// Follows one collider through four states, a step apart: flat, repaired, moved to NaN, flat
// again. The repair gives a begin, the NaN position an end, and each of the three bad states one
// warning.
TEST(BadInputTest, FixedColliderJoinsAndABrokenOneLeavesWithAnEnd) {
  LogCapture log;
  Runtime rt;
  Physics2D::Ensure(rt);
  Object* player = rt.CreateObject("player");
  player->AddComponent<Rigidbody2D>()->gravityScale = 0;
  player->AddComponent<CircleCollider2D>()->isTrigger = true;
  auto* journal = player->AddComponent<Journal>();
  Object* flat = rt.CreateObject("flat");
  auto* box = flat->AddComponent<BoxCollider2D>();
  box->size = {1, 0};
  rt.Frame(Clock::PHYSICS_STEP);
  box->size = {1, 1};
  rt.Frame(Clock::PHYSICS_STEP);
  EXPECT_EQ(journal->Take(), (Lines{"begin flat"}));
  flat->transform.localPosition.x = NaN;
  rt.Frame(Clock::PHYSICS_STEP);
  // Take also empties the journal, so only the end is left to see here. The player must be told of
  // it, or it would go on counting a contact that no longer exists.
  EXPECT_EQ(journal->Take(), (Lines{"end flat"}));
  box->size = {1, 0};  // a second problem is a new warning
  rt.Frame(Clock::PHYSICS_STEP);
  EXPECT_EQ(log.Count("on 'flat' ignored"), 3u);
}

TEST(BadInputTest, BrokenBoxesAndRaysIn3D) {
  LogCapture log;
  Runtime rt;
  Object* flat = rt.CreateObject("flat");
  // Both boxes lie on the ray along z, at 5 and 6, so either would be hit if it were not left out.
  flat->transform.localPosition.z = 5;
  auto* box = flat->AddComponent<BoxCollider>();
  box->size = {1, 1, 0};
  Object* squashed = rt.CreateObject("squashed");
  squashed->transform.localPosition.z = 6;
  squashed->transform.localScale = {1, 0, 1};
  squashed->AddComponent<BoxCollider>();
  RaycastHit hit;
  // Repeated casts must not repeat the warnings.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(log.Count("Box collider on 'flat' ignored: it has zero size"), 1u);
  EXPECT_EQ(log.Count("Box collider on 'squashed' ignored: its object has zero scale"), 1u);

  // A ray without a direction or with a NaN origin hits nothing. Each such call logs its own line,
  // hence two.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
  EXPECT_FALSE(Physics::Raycast({NaN, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(log.Count("a ray needs"), 2u);
  // Repairing the size is enough for the next cast to find the box, with no frame in between.
  box->size = {1, 1, 1};
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, box);
}

}  // namespace
}  // namespace physics_test
