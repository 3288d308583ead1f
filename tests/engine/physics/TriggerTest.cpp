/*
 * Checks when trigger events begin and end as objects move, change shape, switch off or disappear.
 * Most tests place a Mover, whose circle is a trigger on a dynamic body, among boxes without a
 * body, change something from code, run a physics step and read the journals. Changes take effect
 * in the next step, so a Step() stands between a change and its check. Take() empties a journal,
 * so each check covers what was written since the previous one.
 */
#include <map>

#include "PhysicsFixture.hpp"

namespace physics_test {
namespace {

// Counts current overlaps by the other object's tag, as game code does.
class TagCounter : public Behaviour {
 public:
  // A tag seen for the first time starts at 0. The count returns to 0 only if each begin is
  // matched by one end and the other object's tag stays the same in between.
  std::map<std::string, int> overlaps;
  void OnTriggerBegin(Collider2D& other) override { overlaps[other.GetObject()->tag]++; }
  void OnTriggerEnd(Collider2D& other) override { overlaps[other.GetObject()->tag]--; }
};

// Takes itself out of the world as soon as something touches it, like a pickup.
class Pickup : public Behaviour {
 public:
  // Runs while events are being delivered, so the contact loses one of its sides in the middle of
  // the step that began it.
  void OnTriggerBegin(Collider2D&) override { GetObject()->SetActive(false); }
};

using TriggerTest = PhysicsTest;

// The coins are not triggers themselves: the player's trigger circle is enough for both sides to
// be told. At x = 0.5 the circle covers 0..1 and reaches both coins (-0.5..0.5 and 0.5..1.5); at
// 1.7 it covers 1.2..2.2 and has left the first.
TEST_F(TriggerTest, OverlapsCountedByTagBeginOnBothSidesAndEndOneByOne) {
  Journal* player = Mover("player", {10.0f, 0.0f});
  auto* counter = player->GetObject()->AddComponent<TagCounter>();
  BoxCollider2D* left = Box("left", {0.0f, 0.0f}, {1.0f, 1.0f});
  BoxCollider2D* right = Box("right", {1.0f, 0.0f}, {1.0f, 1.0f});
  BoxCollider2D* hazard = Box("hazard", {5.0f, 0.0f}, {1.0f, 1.0f});
  left->GetObject()->tag = right->GetObject()->tag = "Coin";
  hazard->GetObject()->tag = "Hazard";
  auto* leftJournal = left->GetObject()->AddComponent<Journal>();
  Step();
  EXPECT_TRUE(player->Take().empty());

  player->GetTransform().localPosition = {0.5f, 0.0f, 0.0f};  // over both coins
  Step();
  EXPECT_EQ(counter->overlaps["Coin"], 2);
  // Looking up a tag that was never met inserts it with 0, so the check works without a begin.
  EXPECT_EQ(counter->overlaps["Hazard"], 0);
  EXPECT_EQ(Sorted(player->Take()), (Lines{"begin left", "begin right"}));
  EXPECT_EQ(leftJournal->Take(), (Lines{"begin player"}));

  player->GetTransform().localPosition = {1.7f, 0.0f, 0.0f};  // over the right one only
  Step();
  EXPECT_EQ(counter->overlaps["Coin"], 1);
  EXPECT_EQ(player->Take(), (Lines{"end left"}));
  EXPECT_EQ(leftJournal->Take(), (Lines{"end player"}));
  // Lasting contact must not be reported again.
  Step(3);
  EXPECT_TRUE(player->Take().empty());
}

TEST_F(TriggerTest, TriggerThatBeginsAndEndsInTheSameStep) {
  Journal* player = Mover("player", {5.0f, 0.0f});
  BoxCollider2D* pickup = Box("pickup", {0.0f, 0.0f}, {1.0f, 1.0f}, true);
  pickup->GetObject()->AddComponent<Pickup>();
  // A step with the player out of reach, so that the contact comes from the move and not from
  // creation.
  Step();
  player->GetTransform().localPosition = {0.2f, 0.0f, 0.0f};
  Step();
  // The end comes in the same step as the begin even though the pickup is already inactive, so
  // counters like TagCounter do not keep a contact that is gone.
  EXPECT_EQ(player->Take(), (Lines{"begin pickup", "end pickup"}));
  EXPECT_FALSE(pickup->GetObject()->ActiveSelf());
  Step(3);
  EXPECT_TRUE(player->Take().empty());

  // The player has not moved; putting the collider back is enough for a new contact, which the
  // pickup ends again at once.
  pickup->GetObject()->SetActive(true);  // back in the world, still under the player
  Step();
  EXPECT_EQ(player->Take(), (Lines{"begin pickup", "end pickup"}));
}

// The player stays in place throughout, so the events come only from switching objects and
// components off and on.
TEST_F(TriggerTest, DeactivatingDisablingAndDestroyingEndContactsAndReactivatingBegins) {
  Journal* player = Mover("player", {0.0f, 0.0f});
  BoxCollider2D* zone = Box("zone", {0.0f, 0.0f}, {2.0f, 2.0f}, true);
  auto* zoneJournal = zone->GetObject()->AddComponent<Journal>();
  Step();
  EXPECT_EQ(player->Take(), (Lines{"begin zone"}));
  EXPECT_EQ(zoneJournal->Take(), (Lines{"begin player"}));

  zone->GetObject()->SetActive(false);
  Step();
  EXPECT_EQ(player->Take(), (Lines{"end zone"}));
  EXPECT_TRUE(zoneJournal->Take().empty());  // an inactive object hears nothing
  zone->GetObject()->SetActive(true);
  Step();
  EXPECT_EQ(player->Take(), (Lines{"begin zone"}));
  EXPECT_EQ(zoneJournal->Take(), (Lines{"begin player"}));

  // Now just the collider goes while its object stays active.
  zone->Enabled(false);
  Step();
  EXPECT_EQ(player->Take(), (Lines{"end zone"}));
  zone->Enabled(true);
  Step();
  EXPECT_EQ(player->Take(), (Lines{"begin zone"}));

  // The player's own body going away ends its contacts too (its collider is then static).
  zoneJournal->Take();
  player->GetObject()->GetComponent<Rigidbody2D>()->Enabled(false);
  Step();
  EXPECT_EQ(player->Take(), (Lines{"end zone"}));
  EXPECT_EQ(zoneJournal->Take(), (Lines{"end player"}));
  player->GetObject()->GetComponent<Rigidbody2D>()->Enabled(true);
  Step();
  EXPECT_EQ(player->Take(), (Lines{"begin zone"}));

  rt.Destroy(zone->GetObject());
  // Two steps, to show that destruction gives one end and no second one later.
  Step(2);
  EXPECT_EQ(player->Take(), (Lines{"end zone"}));
}

// Changing a collider's scale, size, layer or radius must not show up as an end and a begin while
// the two still touch.
TEST_F(TriggerTest, RebuiltShapesKeepContactsThatStillHold) {
  Journal* player = Mover("player", {0.0f, 0.0f}, 0.3f);
  BoxCollider2D* zone = Box("zone", {1.0f, 0.0f}, {2.0f, 2.0f}, true);
  Step();
  EXPECT_EQ(player->Take(), (Lines{"begin zone"}));

  // The zone grows from x 0..2 to -0.5..2.5, and the player's circle reaches 0.3.
  zone->GetTransform().localScale = {1.5f, 1.5f, 1.0f};  // larger: still touching
  Step();
  // At scale 1.5 this is 3 wide and 1.5 high, still over the player.
  zone->size = {2.0f, 1.0f};
  zone->GetObject()->layer = 2;
  Step();
  player->GetObject()->GetComponent<CircleCollider2D>()->radius = 0.4f;
  Step();
  // Covers the three steps above together, as the journal was not emptied between them.
  EXPECT_TRUE(player->Take().empty());

  // A width of 2 * 0.2 = 0.4 around x = 1 leaves 0.8..1.2, and the circle now reaches 0.4.
  zone->GetTransform().localScale = {0.2f, 1.0f, 1.0f};  // shrinks away from the player
  Step();
  EXPECT_EQ(player->Take(), (Lines{"end zone"}));
  zone->GetTransform().localScale = {1.0f, 1.0f, 1.0f};
  Step();
  EXPECT_EQ(player->Take(), (Lines{"begin zone"}));

  auto* body = player->GetObject()->GetComponent<Rigidbody2D>();
  // Box2D: a kinematic or static body never meets a static collider.
  body->bodyType = RigidbodyType2D::KINEMATIC;
  Step();
  EXPECT_EQ(player->Take(), (Lines{"end zone"}));
  body->bodyType = RigidbodyType2D::DYNAMIC;
  Step();
  EXPECT_EQ(player->Take(), (Lines{"begin zone"}));
}

// The zone has no body, so moving its transform is the only thing that can bring it to the player.
TEST_F(TriggerTest, StaticCollidersMovedByCodeAndIgnoredLayerPairs) {
  Journal* player = Mover("player", {0.0f, 0.0f});
  player->GetObject()->layer = 3;
  BoxCollider2D* zone = Box("zone", {4.0f, 0.0f}, {1.0f, 1.0f}, true);
  zone->GetObject()->layer = 4;
  physics.IgnoreLayerCollision(3, 4);
  // Asked with the layers swapped: the pair has no order.
  EXPECT_TRUE(physics.GetIgnoreLayerCollision(4, 3));
  Step();
  // The zone now covers x 0..1, over the player, so only the ignored pair keeps the journal empty.
  zone->GetTransform().localPosition = {0.5f, 0.0f, 0.0f};
  Step(2);
  EXPECT_TRUE(player->Take().empty());

  // Nothing moves from here on: lifting the rule begins the contact, and setting it again ends a
  // contact in progress.
  physics.IgnoreLayerCollision(3, 4, false);
  Step();
  EXPECT_EQ(player->Take(), (Lines{"begin zone"}));
  physics.IgnoreLayerCollision(4, 3);
  Step();
  EXPECT_EQ(player->Take(), (Lines{"end zone"}));
}

// The faller has no collider of its own; its feet are a child without a body, so their events show
// that a child collider travels with the parent's body.
TEST_F(TriggerTest, BodiesMoveTheirTransformsAndChildColliders) {
  // z = 3 while the floor is at z = 0: depth plays no part in 2D contacts, and the body must leave
  // it unchanged.
  Object* faller = Make("faller", {0.0f, 10.0f, 3.0f});
  faller->AddComponent<Rigidbody2D>();
  Object* feet = Make("feet", {0.0f, -1.0f, 0.0f}, faller);
  With<CircleCollider2D>(feet, true)->radius = 0.25f;
  auto* feetJournal = feet->AddComponent<Journal>();
  Object* hovering = Make("hovering", {5.0f, 10.0f, 0.0f});
  hovering->AddComponent<Rigidbody2D>()->gravityScale = 0.0f;
  Object* sliding = Make("sliding", {0.0f, -5.0f, 0.0f});
  auto* slide = sliding->AddComponent<Rigidbody2D>();
  slide->bodyType = RigidbodyType2D::KINEMATIC;
  slide->Velocity({2.0f, 0.0f});
  // Spans y 5.75..6.25. The feet start at 9, end near 4 and touch it from 6.5 down to 5.5; at
  // about 0.15 per step there they cannot skip over it.
  Box("floor", {0.0f, 6.0f}, {10.0f, 0.5f}, true);

  Step(50);  // one second
  // Semi-implicit Euler: 9.81 * 0.02^2 * (50 * 51 / 2) = 5.0031 fallen.
  EXPECT_NEAR(faller->transform.Position().y, 10.0f - 5.0031f, 1e-3f);
  EXPECT_FLOAT_EQ(faller->transform.Position().z, 3.0f);
  // 50 steps of 0.02 * 9.81 add up to 9.81.
  EXPECT_NEAR(faller->GetComponent<Rigidbody2D>()->Velocity().y, -9.81f, 1e-3f);
  EXPECT_EQ(hovering->transform.Position(), glm::vec3(5.0f, 10.0f, 0.0f));
  EXPECT_NEAR(sliding->transform.Position().x, 2.0f, 1e-4f);
  // The feet passed through the floor on the way down.
  EXPECT_EQ(feetJournal->Take(), (Lines{"begin floor", "end floor"}));
}

// The bar is 4 x 0.2, so it reaches 2 along its length and 0.1 across, and the player's circle
// adds 0.2. Turned upright it misses x = 1.6 but meets y = 1.6. A parent scale of 2 doubles the
// reach to 4, enough for 3.2, and a scale of -2 must do the same although it mirrors the corners.
TEST_F(TriggerTest, CollidersFollowWorldScaleAndZRotation) {
  struct Case {
    const char* what;
    glm::vec3 eulerDegrees;
    glm::vec3 parentScale;
    glm::vec2 player;
    bool touches;
  };
  const Case cases[] = {
      {"long side along x", {0, 0, 0}, {1, 1, 1}, {1.6f, 0.0f}, true},
      {"turned upright", {0, 0, 90}, {1, 1, 1}, {1.6f, 0.0f}, false},
      {"turned upright, player above", {0, 0, 90}, {1, 1, 1}, {0.0f, 1.6f}, true},
      {"parent scale stretches it", {0, 0, 0}, {2, 1, 1}, {3.2f, 0.0f}, true},
      {"mirrored parent scale", {0, 0, 0}, {-2, 1, 1}, {-3.2f, 0.0f}, true},
      {"short without parent scale", {0, 0, 0}, {1, 1, 1}, {3.2f, 0.0f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Runtime local;
    // The fixture adds physics to its own runtime only, so the local one needs it here.
    Physics2D::Ensure(local);
    Object* parent = local.CreateObject("parent");
    parent->transform.localScale = c.parentScale;
    Object* bar = local.CreateObject("bar", parent);
    bar->transform.LocalEulerAngles(c.eulerDegrees);
    bar->AddComponent<BoxCollider2D>()->size = {4.0f, 0.2f};
    Object* player = local.CreateObject("player");
    player->transform.localPosition = glm::vec3(c.player, 0.0f);
    player->AddComponent<Rigidbody2D>()->gravityScale = 0.0f;
    auto* sensor = player->AddComponent<CircleCollider2D>();
    sensor->isTrigger = true;
    sensor->radius = 0.2f;
    auto* journal = player->AddComponent<Journal>();
    local.Frame(Clock::PHYSICS_STEP);
    // A second step, to show that the contact is reported once and that a miss stays a miss.
    local.Frame(Clock::PHYSICS_STEP);
    EXPECT_EQ(journal->Take(), c.touches ? Lines{"begin bar"} : Lines{});
  }
}

}  // namespace
}  // namespace physics_test
