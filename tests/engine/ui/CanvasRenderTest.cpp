/*
 * Draws small widget trees into an off-screen target and checks the colour of single pixels. Panel
 * builds a coloured image in canvas units, Draw clears the target and renders the canvases into
 * it, and At reads one pixel back, so a change to a widget shows up only after the next Draw. The
 * target and the screen must keep the same size for canvas points to land on the right pixels.
 */
#include <gtest/gtest.h>

#include <memory>

#include "WidgetFixture.hpp"
#include "engine/assets/Resources.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/CanvasRenderer.hpp"
#include "engine/ui/RectMask.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiTypes.hpp"

using namespace engine;
using engine::test::WidgetFixture;

namespace {

constexpr Color32 BLACK32{0, 0, 0, 255};
constexpr Color32 RED32{255, 0, 0, 255};
constexpr Color32 BLUE32{0, 0, 255, 255};

// A 108 x 192 screen: one pixel is ten canvas units.
class CanvasRenderTest : public WidgetFixture {
 protected:
  CanvasRenderTest() { Screen::SetResolution(108, 192); }

  Image* Panel(const std::string& name, glm::vec2 min, glm::vec2 size, glm::vec4 colour,
               Object* parent = nullptr) {
    Image* image = ImageWidget(name, min, size, parent)->GetComponent<Image>();
    image->color = colour;
    return image;
  }
  void Draw() {
    // Without the clear, a widget hidden since the last Draw would leave its old pixels behind.
    target.Clear({0, 0, 0, 1});
    Renderer renderer(1);
    CanvasRenderer::Render(renderer, target);
  }
  // The pixel at a canvas point.
  Color32 At(glm::vec2 canvasPoint) const {
    return target.GetPixel32(static_cast<int>(canvasPoint.x / 10), static_cast<int>(canvasPoint.y / 10));
  }

  RenderTexture target{108, 192};
};

TEST_F(CanvasRenderTest, WidgetsDrawInHierarchyOrderAndOnlyWhenShown) {
  Image* red = Panel("red", {100, 100}, {400, 400}, {1, 0, 0, 1});
  // The panels cover 100 to 500 and 300 to 700 on both axes, so (400, 400) lies in both and (650,
  // 650) in blue alone.
  Image* blue = Panel("blue", {300, 300}, {400, 400}, {0, 0, 1, 1});
  Draw();
  EXPECT_EQ(At({150, 150}), RED32);
  EXPECT_EQ(At({400, 400}), BLUE32);  // the later sibling is in front
  EXPECT_EQ(At({650, 650}), BLUE32);
  EXPECT_EQ(At({800, 800}), BLACK32);

  red->GetObject()->SetAsLastSibling();
  Draw();
  EXPECT_EQ(At({400, 400}), RED32);

  // One is hidden through its component, the other through its object; the point under both is
  // black only if neither draws.
  red->Enabled(false);
  blue->GetObject()->SetActive(false);
  Draw();
  EXPECT_EQ(At({400, 400}), BLACK32);
}

TEST_F(CanvasRenderTest, FillAmountAndMasksCutWhatIsDrawn) {
  Image* bar = Panel("bar", {0, 0}, {1000, 100}, {1, 0, 0, 1});
  bar->type = Image::Type::FILLED;
  bar->FillAmount(0.5f);
  Image* view = Panel("view", {0, 1000}, {300, 300}, {0, 0, 1, 1});
  view->GetObject()->AddComponent<RectMask>();
  // The child spans x 200 to 600 but the mask ends at 300, so 250 shows the child and 150 the
  // panel's own blue.
  Panel("inside", {200, 0}, {400, 300}, {1, 0, 0, 1}, view->GetObject());  // half sticks out
  Draw();
  EXPECT_EQ(At({250, 50}), RED32);
  EXPECT_EQ(At({750, 50}), BLACK32);
  EXPECT_EQ(At({250, 1150}), RED32);
  EXPECT_EQ(At({150, 1150}), BLUE32);
  EXPECT_EQ(At({450, 1150}), BLACK32);  // outside the viewport
}

TEST_F(CanvasRenderTest, SpritesMapOntoTheRectangle) {
  auto texture = std::make_shared<Texture>(2, 1);
  texture->SetPixel32(0, 0, RED32);
  texture->SetPixel32(1, 0, BLUE32);
  texture->Apply();
  auto sprite = std::make_shared<SpriteAsset>();
  sprite->sprite = Sprite::FromTexture(texture);
  // Each of the two texels stretches over 400 units; the samples sit near the outer ends, away
  // from where the colours meet.
  Panel("picture", {0, 0}, {800, 400}, {1, 1, 1, 1})->sprite = sprite;
  Draw();
  EXPECT_EQ(At({50, 200}), RED32);
  EXPECT_EQ(At({750, 200}), BLUE32);
}

TEST_F(CanvasRenderTest, TextsDrawInsideTheirRectangleByTheirAlignment) {
  Resources::SetRoot(SCRAPBEAT_SOURCE_DIR "/assets");
  RegisterUiTypes();
  // The horizontal extent of lit pixels in a band of rows.
  auto ink = [this](int y0, int y1, int& minX, int& maxX) {
    // Both start outside the target, so a picture without ink leaves maxX at -1, which the
    // ASSERT_GE below catches.
    minX = 1000;
    maxX = -1;
    for (int y = 0; y < target.Height(); ++y)
      for (int x = 0; x < target.Width(); ++x)
        if (target.GetPixel32(x, y).r > 0) {
          EXPECT_TRUE(y >= y0 && y < y1) << "ink outside the label at " << x << ", " << y;
          minX = std::min(minX, x);
          maxX = std::max(maxX, x);
        }
  };
  Text* label = Widget("label", {0, 800}, {1080, 200})->AddComponent<Text>();
  label->text = "Play";
  label->fontSize = 120;
  label->alignment = Text::Alignment::MIDDLE_LEFT;
  Draw();
  int leftMin, leftMax;
  // At ten units a pixel, the label's y range of 800 to 1000 becomes pixel rows 80 to 99.
  ink(80, 100, leftMin, leftMax);
  ASSERT_GE(leftMax, 0) << "nothing was drawn";
  EXPECT_LT(leftMin, 5);

  label->alignment = Text::Alignment::MIDDLE_RIGHT;
  Draw();
  int rightMin, rightMax;
  ink(80, 100, rightMin, rightMax);
  EXPECT_GT(rightMax, 102);
  EXPECT_NEAR(rightMax - rightMin, leftMax - leftMin, 1);
}

}  // namespace
