/*
 * Drives the widget demo through simulated taps and a drag and checks the texts it shows. The
 * fixture builds the demo and runs one frame before the test body; the single test then goes on
 * from the state each step leaves, so the order of clicks matters.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "WidgetFixture.hpp"
#include "app/demo/WidgetDemo.hpp"
#include "engine/ui/WidgetQueries.hpp"

using namespace engine;
using engine::test::WidgetFixture;

namespace {

class WidgetDemoTest : public WidgetFixture {
 protected:
  WidgetDemoTest() {
    app::BuildWidgetDemo();
    Frames(1);
  }
  void Click(const std::string& name) {
    auto at = FindClickableWidget(name);
    // A fatal assertion leaves only this helper, so the test carries on after a missing button.
    ASSERT_TRUE(at) << name;
    Tap(*at);
  }
  static bool Shows(const std::string& text) {
    auto texts = VisibleTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
};

TEST_F(WidgetDemoTest, ButtonsTogglesBlockerAndPagesWorkWithThePointer) {
  EXPECT_TRUE(Shows("Widget demo"));
  EXPECT_FALSE(FindClickableWidget("locked"));
  Click("play");
  EXPECT_TRUE(Shows("Play pressed 1 time"));
  Click("green");
  EXPECT_TRUE(Shows("Colour: Green"));
  Click("sound");
  EXPECT_TRUE(Shows("Sound off"));

  // The position is taken now because a covered button can no longer be looked up by name.
  glm::vec2 play = *FindClickableWidget("play");
  Click("block");
  EXPECT_TRUE(Shows("Input blocked"));
  EXPECT_FALSE(FindClickableWidget("play"));  // covered: not offered
  Tap(play);                                  // and a press there is swallowed
  EXPECT_FALSE(Shows("Play pressed 2 times"));
  Frames(130);
  EXPECT_FALSE(Shows("Input blocked"));
  Click("play");
  EXPECT_TRUE(Shows("Play pressed 2 times"));

  // Only the first page's button shows; a drag to the left turns to the next page.
  EXPECT_TRUE(FindClickableWidget("pick1"));
  EXPECT_FALSE(FindClickableWidget("pick2"));
  // Starts 60 units off the button and moves left in 8 steps of 15, which ends at the 120 used for
  // the release.
  glm::vec2 start = *FindClickableWidget("pick1") + glm::vec2(0, 60);
  Down(start);
  for (int i = 1; i <= 8; ++i) MoveTo(start - glm::vec2(15.0f * static_cast<float>(i), 0));
  Up(start - glm::vec2(120, 0));
  Frames(60);
  EXPECT_TRUE(Shows("Page 2 / 5"));
  EXPECT_FALSE(FindClickableWidget("pick1"));
  Click("pick2");
  EXPECT_TRUE(Shows("Picked page 2"));
}

}  // namespace
