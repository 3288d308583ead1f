#include <gtest/gtest.h>

#include "WidgetFixture.hpp"
#include "engine/assets/Template.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/SafeArea.hpp"
#include "engine/ui/UiTypes.hpp"

using namespace engine;
using engine::test::WidgetFixture;

namespace {

void ExpectRect(const UiRect& r, glm::vec2 min, glm::vec2 max) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3f);
  EXPECT_NEAR(r.min.y, min.y, 1e-3f);
  EXPECT_NEAR(r.max.x, max.x, 1e-3f);
  EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

class LayoutTest : public WidgetFixture {};

TEST_F(LayoutTest, AnchorsPivotAndSizeGiveTheCanvasRect) {
  struct Case {
    const char* what;
    glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    glm::vec2 min, max;  // expected, canvas units on the 1080 x 1920 canvas
  } cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910}, {640, 1010}},
      {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100}, {50, 50}, {1030, 1870}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {970, 1850}, {1070, 1900}},
      {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}, {0, 1720}, {1080, 1920}},
      {"pivot off centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}, {100, 100}, {550, 970}, {650, 1070}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Object* o = rt.CreateObject(c.what, canvas);
    auto* rect = o->AddComponent<RectTransform>();
    rect->anchorMin = c.anchorMin;
    rect->anchorMax = c.anchorMax;
    rect->pivot = c.pivot;
    rect->anchoredPosition = c.position;
    rect->sizeDelta = c.sizeDelta;
    ExpectRect(rect->CanvasRect(), c.min, c.max);
    ExpectRect(rect->ScreenRect(), c.min * 0.5f, c.max * 0.5f);  // the 540 x 960 screen
  }
}

TEST_F(LayoutTest, ChildrenFollowTheirParentsRectScaleAndRotation) {
  Object* panel = Widget("panel", {100, 100}, {400, 200});
  Object* child = rt.CreateObject("child", panel);
  auto* rect = child->AddComponent<RectTransform>();
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 0};  // stretched along the bottom
  rect->pivot = {0.5f, 0};
  rect->sizeDelta = {-20, 50};
  ExpectRect(rect->CanvasRect(), {110, 100}, {490, 150});

  panel->transform.localScale = glm::vec3(0.5f);  // about the panel's pivot, its bottom-left corner
  ExpectRect(rect->CanvasRect(), {105, 100}, {295, 125});

  panel->transform.localScale = glm::vec3(1.0f);
  panel->transform.LocalEulerAngles({0, 0, 90});  // a quarter turn anticlockwise about that corner
  ExpectRect(rect->CanvasRect(), {50, 110}, {100, 490});
}

TEST_F(LayoutTest, ExpandScalingKeepsTheWholeReferenceLayoutOnScreen) {
  struct Case {
    glm::vec2 screen;
    float factor;
    glm::vec2 canvasSize;
  } cases[] = {
      {{1080, 1920}, 1.0f, {1080, 1920}},  // the reference itself
      {{540, 960}, 0.5f, {1080, 1920}},    // same shape, smaller
      {{1200, 1920}, 1.0f, {1200, 1920}},  // wider: bounded by the height
      {{1080, 2400}, 1.0f, {1080, 2400}},  // taller: bounded by the width
      {{1920, 1080}, 0.5625f, {3413.333f, 1920}},
  };
  Canvas* c = canvas->GetComponent<Canvas>();
  for (const Case& k : cases) {
    Screen::SetResolution(static_cast<int>(k.screen.x), static_cast<int>(k.screen.y));
    EXPECT_NEAR(c->ScaleFactor(), k.factor, 1e-4f);
    EXPECT_NEAR(c->Size().x, k.canvasSize.x, 0.01f);
    EXPECT_NEAR(c->Size().y, k.canvasSize.y, 0.01f);
  }
  auto* scaler = canvas->GetComponent<CanvasScaler>();
  scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::MATCH_WIDTH_OR_HEIGHT;
  scaler->matchWidthOrHeight = 0.0f;  // width only: a wider screen scales up
  Screen::SetResolution(2160, 1920);
  EXPECT_NEAR(c->ScaleFactor(), 2.0f, 1e-4f);
}

TEST_F(LayoutTest, SafeAreaKeepsARootClearOfTheInsetsAndABackdropBleedsToTheEdges) {
  // 540 x 1200 with a 100 px notch and a 40 px bar: the layout fits the 1060 px between them.
  Screen::SetResolution(540, 1200);
  Screen::SetInsets(100, 40);
  Object* root = rt.CreateObject("Screen", canvas);
  auto* rootRect = root->AddComponent<RectTransform>();
  rootRect->anchorMin = {0, 0};
  rootRect->anchorMax = {1, 1};
  rootRect->sizeDelta = {0, 0};
  root->AddComponent<SafeArea>();
  Object* backdrop = rt.CreateObject("Backdrop", root);
  auto* backdropRect = backdrop->AddComponent<RectTransform>();
  backdropRect->anchorMin = {0, 0};
  backdropRect->anchorMax = {1, 1};
  backdropRect->sizeDelta = {0, 0};
  backdrop->AddComponent<SafeArea>()->bleed = true;
  Frames(2);
  Canvas* c = canvas->GetComponent<Canvas>();
  EXPECT_NEAR(c->ScaleFactor(), 0.5f, 1e-4f);  // bounded by the width, the clear height is enough
  ExpectRect(rootRect->ScreenRect(), {0, 40}, {540, 1100});
  ExpectRect(backdropRect->ScreenRect(), {0, 0}, {540, 1200});
  // A change of insets applies on the next frame, from the rectangle as authored.
  Screen::SetInsets(0, 0);
  Frames(2);
  ExpectRect(rootRect->ScreenRect(), {0, 0}, {540, 1200});
  ExpectRect(backdropRect->ScreenRect(), {0, 0}, {540, 1200});
}

TEST_F(LayoutTest, TransformMovesAndAnchoredPositionStayInStep) {
  Object* o = Widget("w", {100, 200}, {50, 50});
  auto* rect = o->GetComponent<RectTransform>();
  Frames(1);
  // The layout writes the pivot's place in the parent into the transform; the canvas object maps
  // canvas units to screen pixels, so world positions of widgets are screen pixels.
  EXPECT_FLOAT_EQ(o->transform.localPosition.x, 100.0f - 540.0f);
  EXPECT_FLOAT_EQ(o->transform.localPosition.y, 200.0f - 960.0f);
  EXPECT_NEAR(o->transform.Position().x, 50.0f, 1e-3f);
  EXPECT_NEAR(o->transform.Position().y, 100.0f, 1e-3f);

  // A move of the transform (an animator, a tween) moves the widget and its anchored position.
  o->transform.localPosition.x += 30.0f;
  EXPECT_NEAR(rect->CanvasRect().min.x, 130.0f, 1e-3f);
  Frames(1);
  EXPECT_NEAR(rect->anchoredPosition.x, 130.0f, 1e-3f);
  EXPECT_NEAR(rect->CanvasRect().min.x, 130.0f, 1e-3f);

  // Re-parenting keeps the screen placement.
  Object* other = Widget("other", {500, 500}, {10, 10});
  Frames(1);  // transforms of new widgets follow the layout from the next layout pass
  o->SetParent(other);
  EXPECT_NEAR(rect->CanvasRect().min.x, 130.0f, 1e-3f);
  EXPECT_NEAR(rect->CanvasRect().min.y, 200.0f, 1e-3f);
  Frames(1);
  EXPECT_NEAR(rect->anchoredPosition.x, -370.0f, 1e-3f);
  EXPECT_NEAR(rect->CanvasRect().min.x, 130.0f, 1e-3f);
}

TEST_F(LayoutTest, TemplatesCarryARectInsteadOfATransform) {
  RegisterUiTypes();
  Json root = Json::parse(R"({
    "name": "Panel",
    "rect": { "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 300],
              "scale": [2, 2, 1] },
    "components": [ { "type": "Image", "fields": { "type": "FILLED", "fillAmount": 1.5 } } ] })");
  std::vector<std::string> errors;
  auto built = Build(root, "Prefabs/UI/Panel", errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  Object* panel = rt.Adopt(std::move(built), canvas);
  auto* rect = panel->GetComponent<RectTransform>();
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(panel->GetComponents<RectTransform>().size(), 1u);
  ExpectRect(rect->CanvasRect(), {-540, 0}, {1620, 600});  // doubled about the bottom-centre pivot
  EXPECT_EQ(panel->GetComponent<Image>()->type, Image::Type::FILLED);
  EXPECT_FLOAT_EQ(panel->GetComponent<Image>()->FillAmount(), 1.0f);

  errors.clear();
  Build(Json::parse(R"({ "name": "Bad", "rect": { "anchor": [0, 0] } })"), "Prefabs/UI/Bad", errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Prefabs/UI/Bad"), std::string::npos);
  EXPECT_NE(errors[0].find("anchor"), std::string::npos);
  errors.clear();
  Build(Json::parse(R"({ "components": [ { "type": "Image", "fields": { "type": "ROUND" } } ] })"), "T",
        errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("SIMPLE, SLICED, FILLED"), std::string::npos);
}

}  // namespace
