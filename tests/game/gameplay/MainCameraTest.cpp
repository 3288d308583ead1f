// The camera rig's moves between its start and play placements, and its zoom.
#include <gtest/gtest.h>

#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "game/gameplay/MainCamera.hpp"

using game::MainCamera;

namespace {

// q and -q are the same rotation, hence the absolute value. The dot product is the cosine of half
// the angle between the two, so the limit of 1e-5 lets about half a degree pass.
bool SameRotation(const glm::quat& a, const glm::quat& b) {
  return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f;
}

class MainCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Object* o = rt.CreateObject("rig");
    camera = o->AddComponent<engine::Camera>();
    camera->fieldOfView = 17.0f;
    rig = o->AddComponent<MainCamera>();
    rig->Cam(camera);
    rig->afterPos = {1, 2, -30};
    rig->afterRot = {0, 10, 0};
    rig->beforePos = {40, -10, -20};
    rig->beforeRot = {-10, -75, 90};
  }
  // The time scale is global; a test that ended while paused would otherwise freeze the next ones.
  void TearDown() override { engine::Time::TimeScale(1.0f); }
  void Seconds(double s) {
    // Adding 0.5 rounds to whole frames, so 0.75 s is 15 steps even if the division falls just
    // short.
    for (int i = 0; i < static_cast<int>(s / 0.05 + 0.5); ++i) rt.Frame(0.05);
  }
  glm::vec3 Position() const { return camera->GetObject()->transform.Position(); }
  glm::quat Rotation() const { return camera->GetObject()->transform.Rotation(); }
  static glm::quat Euler(glm::vec3 degrees) { return engine::Transform::FromEuler(degrees); }

  engine::Runtime rt;
  engine::Camera* camera = nullptr;
  MainCamera* rig = nullptr;
};

TEST_F(MainCameraTest, RepositionThenMoveReachTheirPlacementsInTheirTimes) {
  rig->Reposition();
  rig->Reposition();  // twice in a row ends the same
  EXPECT_EQ(Position(), rig->beforePos) << "placed at once";
  Seconds(0.05);
  EXPECT_FALSE(SameRotation(Rotation(), Euler(rig->beforeRot))) << "turned over 0.1 s";
  Seconds(0.05);
  EXPECT_TRUE(SameRotation(Rotation(), Euler(rig->beforeRot)));

  rig->DoMoveCam();
  Seconds(0.75);
  EXPECT_GT(glm::distance(Position(), rig->afterPos), 0.1f);
  engine::Time::TimeScale(0.0f);  // a paused game holds the camera
  glm::vec3 held = Position();
  // This second must not count: the move takes 1.5 s, made up of the 0.75 before the pause and the
  // 0.75 after it.
  Seconds(1.0);
  EXPECT_EQ(Position(), held);
  engine::Time::TimeScale(1.0f);
  Seconds(0.75);
  EXPECT_LT(glm::distance(Position(), rig->afterPos), 1e-4f);
  EXPECT_TRUE(SameRotation(Rotation(), Euler(rig->afterRot)));
}

TEST_F(MainCameraTest, KillingStopsOnlyTheZoomWhereItStands) {
  rig->Reposition();
  Seconds(0.1);
  rig->DoMoveCam();
  // Despite its name this drives fieldOfView, here from 17 towards 40 while the move is running.
  rig->TweenOrtoSizeCam(40.0f);
  Seconds(0.5);
  rig->TweenKill();
  float stopped = camera->fieldOfView;
  EXPECT_GT(stopped, 17.0f);
  EXPECT_LT(stopped, 40.0f);
  // Together with the 0.5 s above this completes the 1.5 s move, while the field of view stays
  // put.
  Seconds(1.0);
  EXPECT_EQ(camera->fieldOfView, stopped);
  EXPECT_LT(glm::distance(Position(), rig->afterPos), 1e-4f) << "the move is not killed";

  // A new move starts from wherever the camera stands.
  camera->GetObject()->transform.Position({5, 5, -35});
  rig->DoMoveCam();
  Seconds(0.05);
  // The way to afterPos is about 7.1 units long, so after one step of 0.05 s the camera must still
  // be near its start.
  EXPECT_LT(glm::distance(Position(), glm::vec3(5, 5, -35)), 1.0f);
  Seconds(1.5);
  EXPECT_LT(glm::distance(Position(), rig->afterPos), 1e-4f);

  rig->TweenOrtoSizeCam(40.0f);
  Seconds(1.0);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 40.0f);
}

}  // namespace
