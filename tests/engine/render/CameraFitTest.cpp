#include <gtest/gtest.h>

#include "engine/core/Runtime.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"

namespace engine {
namespace {

// A camera 40 units in front of the z = 0 plane, as the game frames its diary page, rendering into
// targets of several shapes with a narrowest ratio of 9:16.
TEST(CameraFit, ATallerTargetKeepsTheWidthOfTheNarrowestRatioAndAWiderOneKeepsTheHeight) {
  Runtime rt;
  Object* object = rt.CreateObject("camera");
  object->transform.localPosition = {0, 0, -40};
  auto* camera = object->AddComponent<Camera>();
  camera->fieldOfView = 17.0f;
  camera->minAspect = 9.0f / 16.0f;
  auto target = std::make_shared<RenderTextureAsset>();
  camera->targetTexture = target;
  auto edges = [&](int width, int height) {
    target->texture.Resize(width, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const glm::vec3 right = camera->ScreenToWorldPoint({w, h * 0.5f, 40.0f});
    const glm::vec3 top = camera->ScreenToWorldPoint({w * 0.5f, h, 40.0f});
    return glm::vec2(right.x, top.y);
  };
  const glm::vec2 design = edges(540, 960);
  for (int height : {1170, 1200, 1260}) {
    SCOPED_TRACE(height);
    const glm::vec2 tall = edges(540, height);
    EXPECT_NEAR(tall.x, design.x, 1e-3f);  // the same width in view
    EXPECT_NEAR(tall.y, design.y * static_cast<float>(height) / 960.0f, 1e-3f);
  }
  const glm::vec2 wide = edges(540, 720);
  EXPECT_NEAR(wide.y, design.y, 1e-3f);  // a 4:3 target keeps the height and shows more width
  EXPECT_GT(wide.x, design.x);
  EXPECT_EQ(camera->fieldOfView, 17.0f);
  camera->minAspect = 0.0f;
  EXPECT_NEAR(edges(540, 1200).y, design.y, 1e-3f);  // without a ratio the height stays
}

}  // namespace
}  // namespace engine
