/*
 * Builds a widget test screen in code: small helpers each make a widget under a parent and hand it
 * back, and BuildWidgetDemo composes them under one canvas root. Handlers that report a press
 * share one status line, held as a Ref and tested before it is written. Two behaviours go on
 * working after the build: one snaps the scroll view to a page when a drag ends, the other hides
 * the input blocker after a delay. Creation order matters, since later siblings lie over earlier
 * ones.
 */
#include "app/demo/WidgetDemo.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Input.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/EventRouter.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectMask.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "engine/ui/ToggleGroup.hpp"

namespace app {

namespace {

// The demo is a client of the whole widget set.
using namespace engine;

// Sizes the content strip, the colour table and the pager's range. Raising it needs more colours
// in BuildScrollView too, or the extra cards get a zero, fully transparent colour.
constexpr int PAGE_COUNT = 5;
constexpr float PAGE_WIDTH = 900.0f;
const glm::vec4 INK{0.29f, 0.2f, 0.16f, 1.0f};
const glm::vec4 PAPER{0.97f, 0.94f, 0.87f, 1.0f};

// Both anchors sit on one point, so sizeDelta is the widget's own size. Callers that spread the
// anchors afterwards pass 0 for the stretched axis.
Object* Widget(const std::string& name, Object* parent, glm::vec2 anchor, glm::vec2 position,
               glm::vec2 size) {
  Object* o = CreateObject(name, parent);
  auto* rect = o->AddComponent<RectTransform>();
  rect->anchorMin = rect->anchorMax = anchor;
  rect->anchoredPosition = position;
  rect->sizeDelta = size;
  return o;
}

// Needs an object that already has a RectTransform. With the anchors on the parent's corners,
// sizeDelta is the difference from the parent's size: an inset of 40 gives -80, which leaves 40
// free on either side.
Object* Stretch(Object* o, glm::vec2 inset = glm::vec2(0.0f)) {
  auto* rect = o->GetComponent<RectTransform>();
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->anchoredPosition = {0, 0};
  rect->sizeDelta = -2.0f * inset;
  return o;
}

Image* AddImage(Object* o, glm::vec4 colour) {
  auto* image = o->AddComponent<Image>();
  image->color = colour;
  return image;
}

// The text goes on a child stretched over the parent, so the parent must have a size of its own;
// it then follows the parent's layout.
Text* Label(Object* parent, const std::string& name, const std::string& s, float size,
            glm::vec4 colour = INK) {
  Object* o = Widget(name, parent, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Stretch(o);
  auto* text = o->AddComponent<Text>();
  text->text = s;
  text->fontSize = size;
  text->color = colour;
  return text;
}

Button* MakeButton(Object* parent, const std::string& name, const std::string& caption, glm::vec2 anchor,
                   glm::vec2 position, glm::vec4 colour) {
  Object* o = Widget(name, parent, anchor, position, {300, 140});
  AddImage(o, colour);
  Label(o, "Label", caption, 52, PAPER);
  return o->AddComponent<Button>();
}

// A box with its check mark (the first child) and a caption to the right that also takes presses.
Toggle* MakeToggle(Object* parent, const std::string& name, const std::string& caption, glm::vec2 position,
                   glm::vec4 colour, bool on, ToggleGroup* group) {
  Object* o = Widget(name, parent, {0.5f, 1.0f}, position, {100, 100});
  // Scaling the vector also takes alpha down to 0.85; the added 0.15 brings it back to 1, so the
  // box is darker than the paper but still opaque.
  AddImage(o, PAPER * 0.85f + glm::vec4(0, 0, 0, 0.15f));
  Object* check = Widget("Check", o, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Stretch(check, {18, 18});
  AddImage(check, colour);
  Object* captionObject = Widget("Caption", o, {1.0f, 0.5f}, {100, 0}, {180, 100});
  auto* text = captionObject->AddComponent<Text>();
  text->text = caption;
  text->fontSize = 44;
  text->color = INK;
  text->alignment = Text::Alignment::MIDDLE_LEFT;
  text->raycastTarget = true;
  auto* toggle = o->AddComponent<Toggle>();
  // The starting state is set silently and before the toggle joins its group, so building the
  // scene announces no change. A null group leaves the toggle independent.
  toggle->SetIsOnWithoutNotify(on);
  toggle->Group(group);
  return toggle;
}

// Eases the scroll view's content to whole pages after a drag.
class DemoPager : public Behaviour {
 public:
  Ref<ScrollRect> scroll;
  Ref<Text> label;

  // Stops a running ease so that it does not fight the finger. The start is the current position,
  // which may lie between pages if an ease was cut short.
  void OnBeginDrag(const PointerEvent&) override {
    easing_ = false;
    startX_ = X();
  }
  // A drag turns one page at most, however long it is. The threshold is 90 units: from page 2, a
  // move of -100 goes to page 3, while -50 keeps page 2 and eases back.
  void OnEndDrag(const PointerEvent&) override {
    float moved = X() - startX_;
    if (moved < -PAGE_WIDTH * 0.1f)
      ++page_;
    else if (moved > PAGE_WIDTH * 0.1f)
      --page_;
    page_ = std::clamp(page_, 0, PAGE_COUNT - 1);
    easing_ = true;
    if (label) label->text = "Page " + std::to_string(page_ + 1) + " / " + std::to_string(PAGE_COUNT);
  }
  void OnFrame() override {
    // A held pointer only suspends the ease: easing_ stays set, and the motion goes on after the
    // release.
    if (!easing_ || Input::GetPointer() || !scroll || !scroll->content) return;
    float target = -static_cast<float>(page_) * PAGE_WIDTH;
    // Covers a share of the remaining distance each frame, a sixth at 1/60 s. The cap at 1 makes a
    // frame longer than 0.1 s land on the target instead of passing it.
    float x = X() + (target - X()) * std::min(Time::UnscaledDeltaTime() * 10.0f, 1.0f);
    // The ease alone would only creep closer, so the last half unit is jumped and the scroll
    // view's own movement is stopped to keep the page at rest.
    if (std::abs(x - target) < 0.5f) {
      x = target;
      easing_ = false;
      scroll->StopMovement();
    }
    scroll->content->SetAnchoredPosition({x, scroll->content->CurrentAnchoredPosition().y});
  }

 private:
  float X() const { return scroll && scroll->content ? scroll->content->CurrentAnchoredPosition().x : 0.0f; }
  int page_ = 0;
  float startX_ = 0.0f;
  bool easing_ = false;
};

// Shows the input blocker for two seconds of real time.
class DemoBlocker : public Behaviour {
 public:
  Ref<Object> blocker;
  void Block() {
    if (!blocker) return;
    blocker->SetActive(true);
    // Being last among its siblings puts the blocker over widgets created after it, the Block
    // button included.
    blocker->SetAsLastSibling();
    StartTask(Release());
  }

 private:
  Task Release() {
    // The blocker may be destroyed during the wait, hence the second test of the Ref.
    co_await RealSeconds(2.0);
    if (blocker) blocker->SetActive(false);
  }
};

void BuildScrollView(Object* root, Ref<Text> status) {
  Object* view = Widget("Pages", root, {0.5f, 1.0f}, {0, -1350}, {PAGE_WIDTH, 560});
  AddImage(view, glm::vec4(INK.r, INK.g, INK.b, 0.12f));  // also where a drag between pages lands
  view->AddComponent<RectMask>();
  // A strip 4500 wide for five pages. The anchors set below stretch it to the view's height, and
  // the left pivot makes x = 0 show page 1 and x = -1800 show page 3, the targets DemoPager eases
  // to.
  Object* content = Widget("Content", view, {0, 0}, {0, 0}, {PAGE_COUNT * PAGE_WIDTH, 0});
  auto* contentRect = content->GetComponent<RectTransform>();
  contentRect->anchorMax = {0, 1};
  contentRect->pivot = {0, 0.5f};
  const glm::vec4 colours[PAGE_COUNT] = {{0.95f, 0.6f, 0.55f, 1},
                                         {0.98f, 0.8f, 0.45f, 1},
                                         {0.6f, 0.82f, 0.6f, 1},
                                         {0.55f, 0.72f, 0.9f, 1},
                                         {0.78f, 0.64f, 0.88f, 1}};
  for (int i = 0; i < PAGE_COUNT; ++i) {
    std::string n = std::to_string(i + 1);
    Object* page =
        Widget("Page" + n, content, {0, 0}, {static_cast<float>(i) * PAGE_WIDTH, 0}, {PAGE_WIDTH, 0});
    auto* pageRect = page->GetComponent<RectTransform>();
    pageRect->anchorMax = {0, 1};
    pageRect->pivot = {0, 0.5f};
    Object* card = Widget("Card", page, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Stretch(card, {40, 40});
    AddImage(card, colours[i]);
    Text* title = Label(card, "Title", "Page " + n, 72);
    title->alignment = Text::Alignment::UPPER_CENTER;
    // The title stays stretched over the card but is made 60 shorter, which keeps it off the
    // card's upper edge.
    title->GetComponent<RectTransform>()->sizeDelta = {0, -60};
    Button* pick = MakeButton(card, "pick" + n, "Pick", {0.5f, 0.3f}, {0, 0}, INK);
    pick->onClick += [status, n] {
      if (status) status->text = "Picked page " + n;
    };
  }
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->content = contentRect;
  scroll->vertical = false;
  // Sits on the same object as the ScrollRect, so that the drags which scroll the content also
  // reach the pager.
  auto* pager = view->AddComponent<DemoPager>();
  pager->scroll = scroll;
  pager->label = Label(Widget("PageNumber", root, {0.5f, 1.0f}, {0, -1700}, {600, 80}), "Text",
                       "Page 1 / " + std::to_string(PAGE_COUNT), 48);
}

}  // namespace

void BuildWidgetDemo() {
  EventRouter::Ensure(Runtime::Current());
  Object* root = CreateObject("WidgetDemo");
  root->AddComponent<Canvas>();
  root->AddComponent<CanvasScaler>();
  AddImage(Stretch(Widget("Background", root, {0, 0}, {0, 0}, {0, 0})), PAPER);

  Label(Widget("Heading", root, {0.5f, 1.0f}, {0, -120}, {1000, 120}), "Text", "Widget demo", 84);
  Ref<Text> status =
      Label(Widget("Status", root, {0.5f, 1.0f}, {0, -240}, {1000, 80}), "Text", "Tap a button", 48);

  int presses = 0;
  Button* play = MakeButton(root, "play", "Play", {0.5f, 1.0f}, {-330, -400}, {0.36f, 0.62f, 0.42f, 1});
  // The count lives in the handler's own mutable copy; the local variable stays 0 and ends with
  // this function.
  play->onClick += [status, presses]() mutable {
    ++presses;
    if (status)
      status->text = "Play pressed " + std::to_string(presses) + (presses == 1 ? " time" : " times");
  };

  Object* gauge = Widget("Gauge", root, {0.5f, 1.0f}, {120, -570}, {480, 60});
  AddImage(gauge, glm::vec4(INK.r, INK.g, INK.b, 0.2f));
  Object* barObject = Widget("Bar", gauge, {0, 0}, {0, 0}, {0, 0});
  Stretch(barObject);
  Ref<Image> bar = AddImage(barObject, {0.36f, 0.55f, 0.8f, 1});
  Object* dialBack = Widget("DialBack", root, {0.5f, 1.0f}, {440, -570}, {120, 120});
  AddImage(dialBack, glm::vec4(INK.r, INK.g, INK.b, 0.2f));
  Ref<Image> dial =
      AddImage(Stretch(Widget("Dial", dialBack, {0, 0}, {0, 0}, {0, 0})), {0.9f, 0.55f, 0.3f, 1});
  // Both start at the same amount because the Fill button reads the bar alone and writes the
  // result to both.
  for (Image* image : {bar.Get(), dial.Get()}) {
    image->type = Image::Type::FILLED;
    image->FillAmount(0.3f);
  }
  bar->fillMethod = Image::FillMethod::HORIZONTAL;
  dial->fillMethod = Image::FillMethod::RADIAL_360;
  dial->fillOrigin = Image::FillOrigin::TOP;
  Button* fill = MakeButton(root, "fill", "Fill +", {0.5f, 1.0f}, {0, -400}, {0.36f, 0.55f, 0.8f, 1});
  fill->onClick += [bar, dial, status] {
    // From the starting 0.3, seven presses reach 100% and the eighth returns to 0%. Rounding for
    // the text keeps a sum just under a whole percent from showing one too low.
    float next = bar->FillAmount() >= 1.0f ? 0.0f : bar->FillAmount() + 0.1f;
    bar->FillAmount(next);
    dial->FillAmount(next);
    if (status) status->text = "Filled " + std::to_string(static_cast<int>(std::lround(next * 100))) + "%";
  };

  Button* locked = MakeButton(root, "locked", "Locked", {0.5f, 1.0f}, {-330, -570}, {0.5f, 0.5f, 0.5f, 1});
  locked->interactable = false;

  auto* group = root->AddComponent<ToggleGroup>();
  const char* names[] = {"red", "green", "blue"};
  const char* captions[] = {"Red", "Green", "Blue"};
  const glm::vec4 colours[] = {{0.85f, 0.3f, 0.3f, 1}, {0.3f, 0.65f, 0.35f, 1}, {0.3f, 0.45f, 0.85f, 1}};
  for (int i = 0; i < 3; ++i) {
    Toggle* t = MakeToggle(root, names[i], captions[i], {-400.0f + 300.0f * static_cast<float>(i), -760},
                           colours[i], i == 0, group);
    std::string caption = captions[i];
    t->onValueChanged += [status, caption](bool on) {
      // Choosing a colour also switches the previous one off; ignoring that change keeps the old
      // colour's name out of the status line.
      if (on && status) status->text = "Colour: " + caption;
    };
  }
  Toggle* sound = MakeToggle(root, "sound", "Sound", {-400, -900}, INK, true, nullptr);
  sound->onValueChanged += [status](bool on) {
    if (status) status->text = on ? "Sound on" : "Sound off";
  };

  BuildScrollView(root, status);

  Object* blocker = Widget("Raycast", root, {0, 0}, {0, 0}, {0, 0});
  Stretch(blocker);
  AddImage(blocker, {0, 0, 0, 0.45f});
  Label(blocker, "Text", "Input blocked", 72, PAPER);
  blocker->SetActive(false);
  // Lives on the root rather than on the blocker, so the task that hides the blocker does not
  // belong to the object being switched off.
  auto* blockerControl = root->AddComponent<DemoBlocker>();
  blockerControl->blocker = blocker;
  Button* block = MakeButton(root, "block", "Block 2 s", {0.5f, 1.0f}, {330, -400}, {0.85f, 0.5f, 0.3f, 1});
  Ref<DemoBlocker> control = blockerControl;
  block->onClick += [control] {
    if (control) control->Block();
  };
}

}  // namespace app
