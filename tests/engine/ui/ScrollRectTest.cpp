#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "WidgetFixture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectMask.hpp"
#include "engine/ui/ScrollRect.hpp"

using namespace engine;
using engine::test::WidgetFixture;

namespace {

// Logs the drag events it gets, and the content's position at each.
class DragLog : public Behaviour {
 public:
  explicit DragLog(std::vector<std::string>& log) : log_(log) {}
  void OnBeginDrag(const PointerEvent& e) override { log_.push_back("begin " + Where(e)); }
  void OnDrag(const PointerEvent& e) override { log_.push_back("drag " + Where(e)); }
  void OnEndDrag(const PointerEvent& e) override { log_.push_back("end " + Where(e)); }

 private:
  static std::string Where(const PointerEvent& e) {
    return std::to_string(static_cast<int>(e.position.x)) + " from " +
           std::to_string(static_cast<int>(e.pressPosition.x));
  }
  std::vector<std::string>& log_;
};

class ScrollRectTest : public WidgetFixture {
 protected:
  // A 400 x 400 viewport at canvas (100, 100) with 2000 units of content, scrolled horizontally.
  ScrollRectTest() {
    view = ImageWidget("view", {100, 100}, {400, 400});
    view->AddComponent<RectMask>();
    Object* contentObject = Widget("content", {0, 0}, {2000, 400}, view);
    scroll = view->AddComponent<ScrollRect>();
    scroll->content = contentObject->GetComponent<RectTransform>();
    scroll->vertical = false;
    content = scroll->content.Get();
    Frames(1);
  }
  float X() const { return content->CurrentAnchoredPosition().x; }

  Object* view = nullptr;
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, ADragMovesTheContentThenInertiaCarriesItUntilStopped) {
  rt.GetClock().timeScale = 0.0f;  // scroll views run on real time: a paused game still scrolls
  Down({240, 150});
  MoveTo({230, 150});  // 10 pixels, 20 canvas units: the drag begins here
  EXPECT_TRUE(scroll->Dragging());
  EXPECT_FLOAT_EQ(X(), 0.0f);
  for (float x = 210; x >= 150; x -= 20) MoveTo({x, 150});
  EXPECT_FLOAT_EQ(X(), -160.0f);                       // 80 pixels since the drag began, at 2 units a pixel
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0.0f);  // the vertical axis is off
  Up({150, 150});
  EXPECT_FALSE(scroll->Dragging());
  float speed = scroll->Velocity().x;
  EXPECT_LT(speed, -1000.0f);  // 40 units a frame at 60 frames a second

  // Coasting on: keeps moving left, ever slower.
  float before = X();
  for (int i = 0; i < 10; ++i) {
    Frames(1);
    EXPECT_LT(X(), before);
    EXPECT_LT(std::abs(scroll->Velocity().x), std::abs(speed));
    before = X();
    speed = scroll->Velocity().x;
  }
  scroll->StopMovement();
  EXPECT_EQ(scroll->Velocity(), glm::vec2(0.0f));
  Frames(5);
  EXPECT_FLOAT_EQ(X(), before);
}

TEST_F(ScrollRectTest, InertiaDiesOutAndElasticContentSpringsBackInside) {
  scroll->Velocity({-600.0f, 0.0f});
  Frames(600);  // ten seconds
  EXPECT_EQ(scroll->Velocity(), glm::vec2(0.0f));
  float rest = X();
  EXPECT_LT(rest, -200.0f);
  Frames(10);
  EXPECT_FLOAT_EQ(X(), rest);

  // Dragged past the left end: it follows less and less, and comes back on release.
  content->SetAnchoredPosition({0, 0});
  Frames(1);
  Down({150, 150});
  for (float x = 160; x <= 400; x += 20) MoveTo({x, 150});
  float pulled = X();
  EXPECT_GT(pulled, 0.0f);
  EXPECT_LT(pulled, 240.0f);  // the pointer went 480 units
  Up({400, 150});
  Frames(120);
  EXPECT_NEAR(X(), 0.0f, 0.5f);
}

TEST_F(ScrollRectTest, DragEventsGoToEveryBehaviourOfTheScrollViewsObject) {
  std::vector<std::string> log, elsewhere;
  view->AddComponent<DragLog>(log);
  content->GetObject()->AddComponent<DragLog>(elsewhere);
  Down({240, 150});
  MoveTo({235, 150});  // under the threshold
  MoveTo({220, 150});
  MoveTo({220, 150});  // no movement, no drag event
  MoveTo({190, 150});
  Up({190, 150});
  EXPECT_EQ(log, (std::vector<std::string>{"begin 220 from 240", "drag 220 from 240", "drag 190 from 240",
                                           "end 190 from 240"}));
  EXPECT_TRUE(elsewhere.empty());
}

TEST_F(ScrollRectTest, AButtonInTheContentClicksOnATapButScrollsOnADrag) {
  Object* page = ImageWidget("stage", {50, 50}, {200, 200}, content->GetObject());
  int clicks = 0;
  page->AddComponent<Button>()->onClick += [&] { ++clicks; };
  Tap({125, 125});
  EXPECT_EQ(clicks, 1);

  Down({125, 125});
  EXPECT_TRUE(page->GetComponent<Button>()->Pressed());
  MoveTo({100, 125});
  EXPECT_FALSE(page->GetComponent<Button>()->Pressed());  // the scroll view took the drag
  MoveTo({80, 125});
  EXPECT_FLOAT_EQ(X(), -40.0f);
  Up({80, 125});  // over the button, which moved along with the content
  EXPECT_EQ(clicks, 1);
}

}  // namespace
