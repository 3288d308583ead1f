/*
 * Checks which widget a press reaches and when that press becomes a click. MakeButton places an
 * image with a button that counts its clicks, Px turns canvas points into the screen pixels the
 * router works in, and the fixture's pointer helpers send the input. HitTest names the front
 * graphic at a point, while TakesPress tells whether the UI keeps the press from whatever lies
 * behind it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "WidgetFixture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectMask.hpp"

using namespace engine;
using engine::test::WidgetFixture;

namespace {

class RoutingTest : public WidgetFixture {
 protected:
  // The handler keeps a reference to clicks, so the counter must outlive any click that can still
  // reach the button.
  Button* MakeButton(const std::string& name, glm::vec2 min, glm::vec2 size, int& clicks,
                     Object* parent = nullptr) {
    Object* o = ImageWidget(name, min, size, parent);
    auto* button = o->AddComponent<Button>();
    button->onClick += [&clicks] { ++clicks; };
    return button;
  }
  // Screen pixels of a canvas point (the canvas is at half scale).
  static glm::vec2 Px(glm::vec2 canvasPoint) { return canvasPoint * 0.5f; }
};

TEST_F(RoutingTest, LaterSiblingsAndHigherCanvasesAreHitFirst) {
  int backClicks = 0, frontClicks = 0;
  Button* back = MakeButton("back", {100, 100}, {400, 400}, backClicks);
  Button* front = MakeButton("front", {300, 300}, {400, 400}, frontClicks);
  // Back covers 100 to 500 and front 300 to 700, so canvas (400, 400), pixel (200, 200), lies on
  // both.
  glm::vec2 overlap = Px({400, 400});
  EXPECT_EQ(EventRouter::HitTest(overlap), front->GetComponent<Graphic>());
  Tap(overlap);
  EXPECT_EQ(frontClicks, 1);
  EXPECT_EQ(backClicks, 0);
  Tap(Px({150, 150}));  // only the back one is there
  EXPECT_EQ(backClicks, 1);

  back->GetObject()->SetAsLastSibling();  // brought to the front
  Tap(overlap);
  EXPECT_EQ(backClicks, 2);
  EXPECT_EQ(frontClicks, 1);

  // A canvas with a higher sorting order is in front, whatever the order of creation.
  Object* overlay = rt.CreateObject("Overlay");
  overlay->AddComponent<Canvas>()->sortingOrder = 1;
  overlay->AddComponent<CanvasScaler>();
  Object* cover = ImageWidget("cover", {0, 0}, {1080, 1920}, overlay);
  EXPECT_EQ(EventRouter::HitTest(overlap), cover->GetComponent<Graphic>());
  // No frame runs after the change, so HitTest has to use the sorting order as it is at the time
  // of the call. The overlay was created last, yet now lies behind.
  overlay->GetComponent<Canvas>()->sortingOrder = -1;
  EXPECT_EQ(EventRouter::HitTest(overlap), back->GetComponent<Graphic>());
}

TEST_F(RoutingTest, InactiveOrUntargetableWidgetsTakeNothing) {
  struct Case {
    const char* what;
    std::function<void(Object& front, Object& holder)> disable;
  } cases[] = {
      {"object inactive", [](Object& f, Object&) { f.SetActive(false); }},
      {"parent inactive", [](Object&, Object& h) { h.SetActive(false); }},
      {"image disabled", [](Object& f, Object&) { f.GetComponent<Image>()->Enabled(false); }},
      {"not a raycast target", [](Object& f, Object&) { f.GetComponent<Image>()->raycastTarget = false; }},
      {"destroyed", [](Object& f, Object&) { Runtime::Current().Destroy(&f); }},
  };
  // This button lives through the whole loop and its count keeps growing, so each pass compares
  // with the value it had before.
  int backClicks = 0;
  MakeButton("back", {0, 0}, {1080, 1920}, backClicks);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int frontClicks = 0;
    // The holder gives the parent case something to switch off. It has no image and takes no press
    // itself, or the tap would not get through to the back button.
    Object* holder = Widget("holder", {0, 0}, {1080, 1920});
    MakeButton("front", {100, 100}, {200, 200}, frontClicks, holder);
    Object* front = holder->Find("front");
    int before = backClicks;
    Tap(Px({200, 200}));
    ASSERT_EQ(frontClicks, 1);  // the front button is hit while it can be
    // From here on front must not be used again, since one of the cases destroys it.
    c.disable(*front, *holder);
    Frames(1);
    Tap(Px({200, 200}));
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, before + 1);  // the press went through to the widget behind
    // The front button goes with its holder before frontClicks, which its handler refers to,
    // leaves scope.
    Runtime::Current().Destroy(holder);
    Frames(1);
  }
  // A disabled canvas takes nothing at all.
  canvas->GetComponent<Canvas>()->Enabled(false);
  EXPECT_FALSE(EventRouter::TakesPress(Px({200, 200})));
}

TEST_F(RoutingTest, TheInputBlockerSwallowsClicks) {
  int clicks = 0;
  MakeButton("play", {400, 800}, {300, 150}, clicks);
  // Created with no size; stretching the anchors from corner to corner then gives it the canvas's
  // own size, which the checks at pixels (1, 1) and (539, 959) probe.
  Object* blocker = ImageWidget("Raycast", {0, 0}, {0, 0});
  auto* rect = blocker->GetComponent<RectTransform>();
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};                                 // full screen
  blocker->GetComponent<Image>()->color = glm::vec4(0.0f);  // invisible still blocks
  glm::vec2 onButton = Px({500, 850});

  Tap(onButton);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(EventRouter::TakesPress(onButton));
  EXPECT_TRUE(EventRouter::TakesPress({1, 1}));
  EXPECT_TRUE(EventRouter::TakesPress({539, 959}));

  blocker->SetActive(false);
  EXPECT_FALSE(EventRouter::TakesPress({1, 1}));  // nothing there: colliders may have it
  Tap(onButton);
  EXPECT_EQ(clicks, 1);
}

TEST_F(RoutingTest, AClickNeedsThePressAndTheReleaseOnTheSameInteractableButton) {
  int clicks = 0, otherClicks = 0;
  Button* button = MakeButton("b", {100, 100}, {200, 200}, clicks);
  MakeButton("other", {600, 100}, {200, 200}, otherClicks);
  glm::vec2 on = Px({200, 200}), off = Px({700, 200});

  Down(on);
  MoveTo(off);
  Up(off);  // released elsewhere: neither clicks
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(otherClicks, 0);

  // Leaving the button does not cancel the press here. Inside a scroll view it would, because the
  // view takes over the drag.
  Down(on);
  MoveTo(off);
  MoveTo(on);
  Up(on);  // came back before the release
  EXPECT_EQ(clicks, 1);

  button->interactable = false;  // still takes the press, so nothing behind it gets it
  Tap(on);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(EventRouter::TakesPress(on));

  // Made interactable again so that the missing click below can come only from the deactivation.
  // The object goes off and on with no frame between, so the press has to be dropped at once and
  // not by a later update.
  button->interactable = true;
  Down(on);
  button->GetObject()->SetActive(false);
  button->GetObject()->SetActive(true);
  Up(on);  // the press did not survive the deactivation
  EXPECT_EQ(clicks, 1);
}

TEST_F(RoutingTest, PressedAndDisabledLooks) {
  int clicks = 0;
  Button* button = MakeButton("b", {100, 100}, {200, 200}, clicks);
  auto* image = button->GetComponent<Image>();
  auto* rect = button->GetComponent<RectTransform>();
  Frames(1);
  EXPECT_EQ(image->tint, button->normalColor);
  // Taken before the press as the reference: CanvasRect includes the object's scale, so the
  // pressed width is this one times pressedScale.
  float width = rect->CanvasRect().Width();

  Down(Px({200, 200}));
  EXPECT_TRUE(button->Pressed());
  EXPECT_EQ(image->tint, button->pressedColor);
  EXPECT_NEAR(rect->CanvasRect().Width(), width * button->pressedScale, 1e-3f);
  Up(Px({200, 200}));
  EXPECT_EQ(image->tint, button->normalColor);
  EXPECT_NEAR(rect->CanvasRect().Width(), width, 1e-3f);

  button->interactable = false;
  Frames(1);
  EXPECT_EQ(image->tint, button->disabledColor);
  // The button changes tint and leaves color alone; what is drawn is their product, channel by
  // channel, so a widget keeps its own colour through all states.
  EXPECT_EQ(image->DrawColor(), image->color * button->disabledColor);
}

TEST_F(RoutingTest, MasksClipHitsToTheirRectangle) {
  Object* viewport = ImageWidget("viewport", {100, 100}, {400, 400});
  viewport->AddComponent<RectMask>();
  int clicks = 0;
  // The button spans canvas x 400 to 600 and the mask ends at 500, so 450 hits it and 550 does
  // not. The viewport's image ends at 500 too, which leaves nothing at 550 to take the press.
  MakeButton("inside", {300, 0}, {200, 200}, clicks, viewport);  // half of it sticks out on the right
  Tap(Px({450, 200}));
  EXPECT_EQ(clicks, 1);
  Tap(Px({550, 200}));  // on the hidden half
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(EventRouter::TakesPress(Px({550, 200})));
}

}  // namespace
