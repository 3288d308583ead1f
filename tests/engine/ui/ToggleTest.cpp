/*
 * Checks when toggles report a change, in which order, and how a group keeps its toggles in step.
 * MakeToggle builds a toggle whose handler appends to the shared calls log; the tests then tap or
 * set toggles and compare the log as a whole, so a missing, extra or misplaced call fails. The log
 * is cleared between steps where only the later calls matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "WidgetFixture.hpp"
#include "engine/assets/Template.hpp"
#include "engine/ui/Toggle.hpp"
#include "engine/ui/ToggleGroup.hpp"
#include "engine/ui/UiTypes.hpp"

using namespace engine;
using engine::test::WidgetFixture;

namespace {

class ToggleTest : public WidgetFixture {
 protected:
  // A toggle with a check mark child, logging its value changes as "name=on|off".
  Toggle* MakeToggle(const std::string& name, float x, bool on, ToggleGroup* group = nullptr) {
    Object* o = ImageWidget(name, {x, 100}, {100, 100});
    // The check mark must be the first child, as CheckShown looks at Child(0).
    ImageWidget(name + "Check", {10, 10}, {80, 80}, o);
    Toggle* toggle = o->AddComponent<Toggle>();
    toggle->SetIsOnWithoutNotify(on);
    toggle->Group(group);
    // Attached last, so a toggle's own setup is not logged, though toggles made earlier already
    // listen while this one joins their group. The name is copied into the handler because the
    // parameter may be gone when it runs.
    toggle->onValueChanged += [this, name](bool value) { calls.push_back(name + (value ? "=on" : "=off")); };
    return toggle;
  }
  static bool CheckShown(const Toggle* t) { return t->GetObject()->Child(0)->ActiveSelf(); }
  // Gives screen pixels, as Tap expects: a toggle at x 300 has its centre at canvas (350, 150),
  // which is pixel (175, 75) on the half-scale screen.
  static glm::vec2 Centre(const Toggle* t) { return t->GetComponent<RectTransform>()->ScreenRect().Center(); }

  std::vector<std::string> calls;
};

TEST_F(ToggleTest, AGroupSwitchGivesOneCallForTheOldToggleAndOneForTheNew) {
  auto* group = rt.CreateObject("Colours")->AddComponent<ToggleGroup>();
  Toggle* red = MakeToggle("red", 100, true, group);
  Toggle* green = MakeToggle("green", 300, false, group);
  Toggle* blue = MakeToggle("blue", 500, false, group);
  EXPECT_TRUE(calls.empty());  // joining a group runs nothing

  Tap(Centre(green));
  // The order matters: the old toggle reports off before the new one reports on.
  EXPECT_EQ(calls, (std::vector<std::string>{"red=off", "green=on"}));
  EXPECT_FALSE(red->IsOn());
  EXPECT_TRUE(green->IsOn());
  EXPECT_FALSE(blue->IsOn());
  EXPECT_FALSE(CheckShown(red));
  EXPECT_TRUE(CheckShown(green));

  calls.clear();
  blue->IsOn(true);  // from code, the same
  EXPECT_EQ(calls, (std::vector<std::string>{"green=off", "blue=on"}));
  EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{blue});
}

TEST_F(ToggleTest, NoCallWithoutARealChange) {
  auto* group = rt.CreateObject("Tools")->AddComponent<ToggleGroup>();
  Toggle* pencil = MakeToggle("pencil", 100, true, group);
  Toggle* marker = MakeToggle("marker", 300, false, group);
  Toggle* sound = MakeToggle("sound", 500, true);

  // These three set the value each toggle already has, so none counts as a change.
  pencil->IsOn(true);
  marker->IsOn(false);
  sound->IsOn(true);
  Tap(Centre(pencil));  // the last one on in a group that cannot be switched off stays on
  pencil->IsOn(false);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(pencil->IsOn());
  EXPECT_TRUE(CheckShown(pencil));

  // Skips the call but still updates the check mark.
  sound->SetIsOnWithoutNotify(false);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(CheckShown(sound));
  Tap(Centre(sound));
  // The check mark is showing now and covers the centre, so this press lands on the child and
  // still has to reach the toggle above it.
  Tap(Centre(sound));
  EXPECT_EQ(calls, (std::vector<std::string>{"sound=on", "sound=off"}));
}

TEST_F(ToggleTest, AGroupThatAllowsSwitchingOffLetsTheLastToggleGo) {
  auto* group = rt.CreateObject("Optional")->AddComponent<ToggleGroup>();
  group->allowSwitchOff = true;
  Toggle* a = MakeToggle("a", 100, true, group);
  Tap(Centre(a));
  EXPECT_EQ(calls, std::vector<std::string>{"a=off"});
  EXPECT_FALSE(group->AnyTogglesOn());

  // A toggle that has left its group (disabled) is not switched off by it.
  Toggle* b = MakeToggle("b", 300, true, group);
  // While b was in the group, switching a on would have turned it off and logged "b=off" first.
  b->Enabled(false);
  calls.clear();
  a->IsOn(true);
  EXPECT_EQ(calls, std::vector<std::string>{"a=on"});
  EXPECT_TRUE(b->IsOn());
}

TEST_F(ToggleTest, TemplatesSetTheStartingValueAndGroupWithoutACall) {
  // The type names in the template are looked up when it is built, so they must be registered
  // before Build.
  RegisterUiTypes();
  Json root = Json::parse(R"({
    "name": "Tools", "rect": {},
    "components": [ { "type": "ToggleGroup", "id": "group" } ],
    "children": [
      { "name": "pencil", "rect": { "anchoredPosition": [-200, 0] },
        "components": [ { "type": "Image" }, { "type": "Toggle", "fields": { "isOn": true, "group": "#group" } } ],
        "children": [ { "name": "Check", "rect": {} } ] },
      { "name": "marker", "rect": { "anchoredPosition": [200, 0] },
        "components": [ { "type": "Image" }, { "type": "Toggle", "fields": { "isOn": false, "group": "#group" } } ],
        "children": [ { "name": "Check", "rect": {} } ] } ] })");
  std::vector<std::string> errors;
  auto built = Build(root, "Prefabs/UI/Tools", errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  // Build hands over a detached tree; Adopt takes ownership and puts it under the canvas, where it
  // gets its layout and input.
  Object* tools = rt.Adopt(std::move(built), canvas);
  auto* pencil = tools->Find("pencil")->GetComponent<Toggle>();
  auto* marker = tools->Find("marker")->GetComponent<Toggle>();
  // The handlers join after the tree is in place, so the log covers the first frame and the tap.
  pencil->onValueChanged += [this](bool on) { calls.push_back(on ? "pencil=on" : "pencil=off"); };
  marker->onValueChanged += [this](bool on) { calls.push_back(on ? "marker=on" : "marker=off"); };
  EXPECT_TRUE(CheckShown(pencil));
  EXPECT_FALSE(CheckShown(marker));
  EXPECT_EQ(marker->Group(), tools->GetComponent<ToggleGroup>());
  Frames(1);
  EXPECT_TRUE(calls.empty());
  Tap(Centre(marker));
  // Pencil going off shows that both "#group" references led to the same ToggleGroup, the
  // component with the id "group" on the root.
  EXPECT_EQ(calls, (std::vector<std::string>{"pencil=off", "marker=on"}));
}

}  // namespace
