#include <gtest/gtest.h>

#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/drawing/CheckPixel.hpp"
#include "game/drawing/FillingSprite.hpp"

using namespace game;

namespace {

// A coverage camera looking at a square area sprite on a black background, as a filling level has.
struct CoverageTest : ::testing::Test {
  void SetUp() override {
    rt.AddSystem<engine::RenderSystem>(1);
    target = std::make_shared<engine::RenderTextureAsset>();
    target->texture.Resize(128, 128);
    engine::Object* camObject = rt.CreateObject("coverage");
    camObject->transform.localPosition = {0, 0, -10};
    auto* cam = camObject->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 1.0f;
    cam->backgroundColor = {0, 0, 0, 1};
    cam->targetTexture = target;
    texture = std::make_shared<engine::Texture>(64, 64, engine::Color32{255, 255, 255, 255});
    area = Square("area", 0.0f, {1, 1, 1, 1});
    fill = rt.CreateObject("filling")->AddComponent<FillingSprite>();
    fill->Enabled(false);
    check = rt.CreateObject("check")->AddComponent<CheckPixel>();
    check->renderTexture = target;
    check->fillingSprite = fill;
  }
  // A sprite 4 units across (wider than the view) at depth z in the given colour.
  engine::SpriteRenderer* Square(const char* name, float z, glm::vec4 colour) {
    auto* sprite = rt.CreateObject(name)->AddComponent<engine::SpriteRenderer>();
    sprite->GetTransform().localPosition = {0, 0, z};
    sprite->GetTransform().localScale = {6.25f, 6.25f, 1};
    sprite->sprite = std::make_shared<engine::SpriteAsset>();
    sprite->sprite->sprite = engine::Sprite::FromTexture(texture);
    sprite->color = colour;
    return sprite;
  }
  engine::Runtime rt;
  std::shared_ptr<engine::RenderTextureAsset> target;
  std::shared_ptr<engine::Texture> texture;
  engine::SpriteRenderer* area = nullptr;
  FillingSprite* fill = nullptr;
  CheckPixel* check = nullptr;
};

TEST_F(CoverageTest, OnlyExactWhiteCountsAndCountsAdd) {
  rt.Frame(0.02);
  EXPECT_EQ(check->CountWhite(), 128.0f * 128.0f);
  check->CheckingPixelFirst();
  check->CheckingPixelFirst();  // the same unchanged image counted twice doubles
  EXPECT_EQ(fill->sizeAreaParent, 2.0f * 128 * 128);
  area->color = {0.99f, 1, 1, 1};
  rt.Frame(0.02);
  EXPECT_EQ(check->CountWhite(), 0.0f);
}

// The counts before and after painting give the covered share of what was rendered: nothing, the
// left half of the view, all of it.
TEST_F(CoverageTest, CountsBeforeAndAfterPaintingGiveTheCoveredShare) {
  struct Case {
    const char* name;
    bool paint;
    float x;
    float share;
  };
  for (const Case& c : {Case{"unpainted", false, 0, 0.0f}, Case{"left half", true, -2.0f, 50.0f},
                        Case{"all", true, 0.0f, 100.0f}}) {
    SCOPED_TRACE(c.name);
    fill->sizeAreaParent = fill->sizeAreaFilling = 0.0f;
    rt.Frame(0.02);
    check->CheckingPixelFirst();
    engine::SpriteRenderer* paint = nullptr;
    if (c.paint) {
      paint = Square("paint", -0.5f, {0.95f, 0.5f, 0.6f, 1});
      paint->GetTransform().localPosition.x = c.x;
      paint->sortingOrder = 1;
    }
    rt.Frame(0.02);
    check->CheckingPixel();
    EXPECT_EQ(fill->sizeAreaParent, 128.0f * 128.0f);
    EXPECT_FLOAT_EQ(fill->CompletionArea(), c.share);
    if (paint) rt.Destroy(paint->GetObject());
    rt.Frame(0.02);  // the paint goes at the end of this frame
  }
}

}  // namespace
