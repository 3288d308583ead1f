/*
 * Checks the two queries that let a test find its way around a canvas: the screen position at
 * which a named widget can be clicked, and the list of texts that show. Each test builds a small
 * layout in canvas units with the fixture's helpers, then hides widgets in different ways and
 * expects the queries to leave them out. The fixture's screen is half the reference size, so
 * canvas coordinates are halved to get pixels.
 */
#include <gtest/gtest.h>

#include "WidgetFixture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectMask.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/WidgetQueries.hpp"

using namespace engine;
using engine::test::WidgetFixture;

namespace {

class WidgetQueriesTest : public WidgetFixture {
 protected:
  // Returns the text component rather than its object, so that a caller can disable or fade it
  // directly; the object is reached through GetObject.
  Text* Label(const std::string& s, glm::vec2 min, Object* parent = nullptr) {
    Text* text = Widget("label", min, {200, 80}, parent)->AddComponent<Text>();
    text->text = s;
    return text;
  }
};

TEST_F(WidgetQueriesTest, ClickableWidgetsAreFoundByNameAtTheirScreenCentre) {
  Object* play = ImageWidget("play", {100, 200}, {200, 100});
  auto* button = play->AddComponent<Button>();
  int clicks = 0;
  button->onClick += [&] { ++clicks; };
  auto centre = FindClickableWidget("play");
  ASSERT_TRUE(centre);
  EXPECT_FLOAT_EQ(centre->x, 100.0f);  // canvas (200, 250) on the half-size screen
  EXPECT_FLOAT_EQ(centre->y, 125.0f);
  Tap(*centre);
  EXPECT_EQ(clicks, 1);

  EXPECT_FALSE(FindClickableWidget("missing"));
  button->interactable = false;
  EXPECT_FALSE(FindClickableWidget("play"));
  button->interactable = true;
  play->SetActive(false);
  EXPECT_FALSE(FindClickableWidget("play"));
  play->SetActive(true);

  // Half hidden by a mask: the centre of the part that shows.
  Object* viewport = ImageWidget("viewport", {0, 0}, {200, 1000});
  viewport->AddComponent<RectMask>();
  ImageWidget("stage", {100, 0}, {200, 100}, viewport)->AddComponent<Button>();
  auto stage = FindClickableWidget("stage");
  ASSERT_TRUE(stage);
  // The stage spans canvas x 100 to 300 and the mask ends at 200. The visible part is 100 to 200,
  // its centre 150, which is pixel 75.
  EXPECT_FLOAT_EQ(stage->x, 75.0f);
  // Starts at canvas x 300, wholly past the mask's right edge at 200, so no part is left to click.
  ImageWidget("hidden", {300, 0}, {200, 100}, viewport)->AddComponent<Button>();
  EXPECT_FALSE(FindClickableWidget("hidden"));
}

TEST_F(WidgetQueriesTest, VisibleTextsListsWhatShowsInDrawingOrder) {
  // Title shows; each of the next five labels is left out for a different reason: inactive object,
  // disabled component, zero alpha, empty text, or a position beyond the screen's edge.
  Label("Title", {0, 1800});
  Label("Inactive", {0, 1700})->GetObject()->SetActive(false);
  Label("Disabled", {0, 1600})->Enabled(false);
  Label("Faded", {0, 1500})->color.a = 0.0f;
  Label("", {0, 1400});
  Label("Off screen", {2000, 0});
  Object* viewport = ImageWidget("viewport", {0, 0}, {300, 300});
  viewport->AddComponent<RectMask>();
  Label("Masked out", {400, 0}, viewport);
  Label("In view", {0, 0}, viewport);
  Object* screen = Widget("screen", {0, 0}, {1080, 1920});
  Label("Play", {500, 500}, screen);
  EXPECT_EQ(VisibleTexts(), (std::vector<std::string>{"Title", "In view", "Play"}));
  // Hides "Play" through its parent; disabling the canvas component then takes away the remaining
  // two texts.
  screen->SetActive(false);
  canvas->GetComponent<Canvas>()->Enabled(false);
  EXPECT_TRUE(VisibleTexts().empty());
}

}  // namespace
