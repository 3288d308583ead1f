/*
 * Checks the camera's projection arithmetic without drawing: world points to pixels, pixels back
 * to world points, and pixels to rays, in both projection modes. Each test builds its parameters
 * from a world matrix and measures against one portrait target size. Screen points carry their
 * distance along the view direction in z, which is what lets the way back find a single world
 * point.
 */
#include <gtest/gtest.h>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>

#include "engine/render/CameraParams.hpp"

namespace engine {
namespace {

// The picture's centre is (270, 480), the reference point in the tests below.
constexpr glm::ivec2 SIZE{540, 960};

// Sets both the field of view and the orthographic size; the mode decides which one counts. Size 5
// shows 10 units over 960 pixels, or 96 pixels per unit.
CameraParams Camera(ProjectionMode mode, const glm::mat4& world) {
  CameraParams c;
  c.projection = mode;
  c.fieldOfView = 17.0f;
  c.orthographicSize = 5.0f;
  c.world = world;
  return c;
}

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(CameraParams, LooksAlongPlusZWithXRightAndYUp) {
  for (ProjectionMode mode : {ProjectionMode::PERSPECTIVE, ProjectionMode::ORTHOGRAPHIC}) {
    const CameraParams c = Camera(mode, glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -40.0f)));
    ExpectNear(c.WorldToScreen({0, 0, 0}, SIZE), {270.0f, 480.0f, 40.0f}, 1e-3f);
    const glm::vec3 right = c.WorldToScreen({1, 0, 0}, SIZE), up = c.WorldToScreen({0, 1, 0}, SIZE);
    EXPECT_GT(right.x, 270.0f);
    EXPECT_NEAR(right.y, 480.0f, 1e-3f);
    EXPECT_GT(up.y, 480.0f);
    EXPECT_EQ(c.Forward(), glm::vec3(0, 0, 1));
  }
  // The vertical field of view spans the target height; the orthographic size is half of it.
  const CameraParams p = Camera(ProjectionMode::PERSPECTIVE, glm::mat4(1.0f));
  // Half of the 17 degree field of view: at distance 10 the view reaches 10 * tan(8.5°), about
  // 1.49 units up, which must land on the top edge.
  const float top = 10.0f * std::tan(glm::radians(8.5f));
  EXPECT_NEAR(p.WorldToScreen({0, top, 10}, SIZE).y, 960.0f, 0.01f);
  const CameraParams o = Camera(ProjectionMode::ORTHOGRAPHIC, glm::mat4(1.0f));
  EXPECT_NEAR(o.WorldToScreen({0, -5, 10}, SIZE).y, 0.0f, 1e-3f);
}

TEST(CameraParams, ScreenAndWorldRoundTrip) {
  // Moved and turned about two axes, so that swapped or negated axes can't cancel out.
  const glm::mat4 turned =
      glm::rotate(glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(1.0f, 2.0f, -30.0f)),
                              glm::radians(20.0f), glm::vec3(0, 1, 0)),
                  glm::radians(-10.0f), glm::vec3(1, 0, 0));
  const glm::vec3 screens[] = {{0, 0, 5}, {540, 960, 50}, {123.5f, 800.25f, 31}, {270, 480, 0.5f}};
  for (ProjectionMode mode : {ProjectionMode::PERSPECTIVE, ProjectionMode::ORTHOGRAPHIC})
    for (const glm::vec3& s : screens) {
      const CameraParams c = Camera(mode, turned);
      const glm::vec3 world = c.ScreenToWorld(s, SIZE);
      // The tolerance grows with distance: 0.002 up to distance 1, and 0.1 at distance 50.
      ExpectNear(c.WorldToScreen(world, SIZE), s, 2e-3f * std::max(1.0f, s.z));
    }
}

TEST(CameraParams, ScreenPointRaysPassThroughWhatProjectsThere) {
  const glm::mat4 world = glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 1.0f, -20.0f)),
                                      glm::radians(15.0f), glm::vec3(0, 0, 1));
  for (ProjectionMode mode : {ProjectionMode::PERSPECTIVE, ProjectionMode::ORTHOGRAPHIC}) {
    const CameraParams c = Camera(mode, world);
    const glm::vec3 target(0.7f, -1.3f, 2.0f);
    const glm::vec3 screen = c.WorldToScreen(target, SIZE);
    const Ray ray = c.ScreenPointToRay({screen.x, screen.y}, SIZE);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // The ray starts on the near plane and reaches the target.
    EXPECT_NEAR(glm::dot(ray.origin - c.Position(), c.Forward()), c.nearClip, 1e-3f);
    // The direction has unit length, so this product is the distance along the ray to the point
    // nearest the target. That point equals the target only if the ray passes through it.
    const float along = glm::dot(target - ray.origin, ray.direction);
    ExpectNear(ray.origin + ray.direction * along, target, 1e-3f);
    // Orthographic rays are all parallel to the view direction; perspective rays fan out.
    if (mode == ProjectionMode::ORTHOGRAPHIC) ExpectNear(ray.direction, c.Forward(), 1e-6f);
  }
}

// The lens shrinks and moves the picture alike for the renderer (the matrix), the projection of
// points and the unprojection of pointer positions.
TEST(CameraParams, ALensShrinksAndMovesThePictureForDrawingAndForPointsAlike) {
  for (ProjectionMode mode : {ProjectionMode::PERSPECTIVE, ProjectionMode::ORTHOGRAPHIC}) {
    CameraParams c = Camera(mode, glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -40.0f)));
    const glm::vec3 plain = c.WorldToScreen({1.5f, 2.0f, 0.0f}, SIZE);
    c.lensScale = 0.8f;
    // The shift counts in half heights of the target: 0.1 * 480 moves the centre up 48 pixels. It
    // isn't scaled by the 0.8, so y is measured from 528 below while x stays centred on 270.
    c.lensShift = 0.1f;
    ExpectNear(c.WorldToScreen({0, 0, 0}, SIZE), {270.0f, 480.0f + 48.0f, 40.0f}, 1e-3f);
    const glm::vec3 lensed = c.WorldToScreen({1.5f, 2.0f, 0.0f}, SIZE);
    EXPECT_NEAR(lensed.x - 270.0f, (plain.x - 270.0f) * 0.8f, 1e-3f);
    EXPECT_NEAR(lensed.y - 528.0f, (plain.y - 480.0f) * 0.8f, 1e-3f);
    const glm::vec4 clip = c.ViewProjection(SIZE) * glm::vec4(1.5f, 2.0f, 0.0f, 1.0f);
    // Clip coordinates from -1 to 1 map to 0 to 540 pixels, hence the factor 270, and 480 for the
    // height.
    EXPECT_NEAR((clip.x / clip.w + 1.0f) * 270.0f, lensed.x, 1e-2f);
    EXPECT_NEAR((clip.y / clip.w + 1.0f) * 480.0f, lensed.y, 1e-2f);
    ExpectNear(c.ScreenToWorld(lensed, SIZE), {1.5f, 2.0f, 0.0f}, 1e-3f);
  }
}

TEST(CameraParams, ScaleInTheWorldMatrixIsIgnored) {
  const glm::mat4 placed = glm::translate(glm::mat4(1.0f), glm::vec3(2.0f, 0.0f, -5.0f));
  const CameraParams plain = Camera(ProjectionMode::PERSPECTIVE, placed);
  // The scale is applied inside the placement, so position and rotation stay those of the plain
  // camera.
  const CameraParams scaled =
      Camera(ProjectionMode::PERSPECTIVE, glm::scale(placed, glm::vec3(3.0f, 0.5f, 2.0f)));
  ExpectNear(scaled.WorldToScreen({1, 1, 1}, SIZE), plain.WorldToScreen({1, 1, 1}, SIZE), 1e-3f);
}

}  // namespace
}  // namespace engine
