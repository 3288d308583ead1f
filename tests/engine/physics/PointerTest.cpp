/*
 * Checks which object a press reaches and what that object hears until the release. The tests put
 * unit boxes with journals in the world, queue pointer events given in world units, run a frame to
 * have them handled and then read the journals. Queue calls therefore come before Frame() and
 * Take() after it. The last test checks the camera's ray arithmetic alone, without a runtime.
 */
#include "PhysicsFixture.hpp"
#include "engine/physics/ScreenRayCamera.hpp"

namespace physics_test {
namespace {

// An orthographic camera at z = -10 over a 100 x 100 pixel screen showing x and y in -5..5.
class PointerTest : public PhysicsTest {
 protected:
  PointerTest() {
    ScreenRayCamera camera;
    camera.orthographicSize = 5.0f;
    camera.screenSize = {100.0f, 100.0f};
    physics.Pointer().SetCamera(camera);
  }
  // Maps world -5..5 to pixels 0..100 on both axes, which holds only for the camera set up above:
  // x = 0.2 gives (0.04 + 1) * 50 = 52.
  static glm::vec2 Screen(float x, float y) { return (glm::vec2(x, y) / 5.0f + 1.0f) * 50.0f; }
  void Push(InputEvent::Kind kind, float x, float y) {
    rt.GetInput().queue.push_back({kind, Screen(x, y), 0});
  }
  void Down(float x, float y) { Push(InputEvent::Kind::POINTER_DOWN, x, y); }
  void Move(float x, float y) { Push(InputEvent::Kind::POINTER_MOVE, x, y); }
  void Up(float x, float y) { Push(InputEvent::Kind::POINTER_UP, x, y); }
  // Shorter than a physics step, so the tests expect pointer events per frame and not per step.
  void Frame() { rt.Frame(1.0 / 60.0); }

  Journal* Target(const char* name, glm::vec2 at, float z = 0.0f) {
    BoxCollider2D* box = Box(name, at, {1.0f, 1.0f});
    box->GetTransform().localPosition.z = z;
    return box->GetObject()->AddComponent<Journal>();
  }
};

// The three drags come from the three frames between press and release; the release frame adds
// "up" without another drag.
TEST_F(PointerTest, PressThatLeavesItsColliderStillDragsAndReleasesOnIt) {
  Journal* a = Target("a", {-2, 0});
  Journal* b = Target("b", {2, 0});
  Down(-2, 0);
  Frame();
  EXPECT_EQ(a->Take(), (Lines{"down"}));
  EXPECT_EQ(physics.Pointer().PressedObject(), a->GetObject());
  Move(0, 0);
  Frame();
  Frame();  // held without moving: dragged all the same
  Move(2, 0);
  Frame();
  Up(2, 0);  // over b
  Frame();
  EXPECT_EQ(a->Take(), (Lines{"drag", "drag", "drag", "up"}));
  EXPECT_TRUE(b->Take().empty());
  EXPECT_EQ(physics.Pointer().PressedObject(), nullptr);
  Frame();
  EXPECT_TRUE(a->Take().empty());
}

// The boxes span x -0.5..0.5 (low), -0.8..0.2 (high) and 0.1..1.1 (later), so 0.15 lies in all
// three and 0.35 is past the end of high.
TEST_F(PointerTest, PressGoesToTheNearestColliderThenTheLaterCreated) {
  Journal* low = Target("low", {0, 0}, 1.0f);
  Journal* high = Target("high", {-0.3f, 0}, -1.0f);  // nearer the camera
  Journal* later = Target("later", {0.6f, 0}, 1.0f);
  Down(0.15f, 0);  // over all three
  Frame();
  Up(0.15f, 0);
  Frame();
  EXPECT_EQ(high->Take(), (Lines{"down", "up"}));
  Down(0.35f, 0);  // over low and later only, at the same depth
  Frame();
  EXPECT_EQ(later->Take(), (Lines{"down"}));
  EXPECT_TRUE(low->Take().empty());
}

TEST_F(PointerTest, PressesThatAWidgetTakesOrThatMissGiveNothing) {
  Journal* a = Target("a", {0, 0});
  physics.Pointer().SetWidgetHitTest([](glm::vec2 screen) { return screen.x < 50.0f; });
  // Pixel 48 also lies over the box, which starts at x = -0.5, so without the widget this would be
  // a press on it.
  Down(-0.2f, 0);  // the widget's half of the screen
  Frame();
  Move(0.2f, 0);
  Frame();
  Up(0.2f, 0);
  Frame();
  EXPECT_TRUE(a->Take().empty());

  Down(3, 3);  // nothing there; coming over the collider later does not press it
  Frame();
  Move(0.2f, 0);
  Frame();
  Up(0.2f, 0);
  Frame();
  EXPECT_TRUE(a->Take().empty());

  Down(0.2f, 0);  // the collider's half
  Frame();
  EXPECT_EQ(a->Take(), (Lines{"down"}));
}

TEST_F(PointerTest, PressedObjectDestroyedOrDeactivatedWhileHeld) {
  Journal* a = Target("a", {0, 0});
  Down(0, 0);
  Frame();
  // The press outlives the deactivation: the inactive frame writes nothing and the next one drags
  // again, hence a single "drag" from two frames.
  a->GetObject()->SetActive(false);
  Frame();
  a->GetObject()->SetActive(true);
  Frame();
  EXPECT_EQ(a->Take(), (Lines{"down", "drag"}));
  // Destroyed while the pointer is still down, so the release must find no pressed object.
  rt.Destroy(a->GetObject());
  Frame();
  Up(0, 0);
  Frame();
  EXPECT_EQ(physics.Pointer().PressedObject(), nullptr);

  // Inactive objects cannot be pressed at all.
  Journal* b = Target("b", {0, 0});
  b->GetObject()->SetActive(false);
  Down(0, 0);
  Frame();
  EXPECT_EQ(physics.Pointer().PressedObject(), nullptr);
}

TEST(ScreenRayCameraTest, RaysThroughScreenPoints) {
  engine::ScreenRayCamera camera;
  camera.screenSize = {200.0f, 100.0f};
  camera.orthographicSize = 5.0f;
  glm::vec3 origin, direction;
  // Half the height is 5 and the screen is twice as wide as high, so half the width is 10. The ray
  // starts 0.3 in front of the camera at z = -10.
  ASSERT_TRUE(camera.ScreenRay({200.0f, 0.0f}, origin, direction));  // bottom-right corner
  EXPECT_NEAR(glm::distance(origin, glm::vec3(10.0f, -5.0f, -9.7f)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(direction, glm::vec3(0, 0, 1)), 0.0f, 1e-6f);

  camera.orthographic = false;
  camera.fieldOfView = 90.0f;
  camera.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));  // looking along +x
  ASSERT_TRUE(camera.ScreenRay({100.0f, 100.0f}, origin, direction));         // top middle
  // At 90 degrees the top edge is as far up as forward (tan 45 = 1), so the ray rises along (1, 1,
  // 0).
  EXPECT_NEAR(glm::distance(direction, glm::normalize(glm::vec3(1, 1, 0))), 0.0f, 1e-5f);
  // A screen without area has no aspect ratio, so the call reports failure and its outputs are not
  // read.
  camera.screenSize = {0.0f, 0.0f};
  EXPECT_FALSE(camera.ScreenRay({0.0f, 0.0f}, origin, direction));
}

}  // namespace
}  // namespace physics_test
