/*
 * Builds notices and plain replacement screens in code, with no template: each is put together as
 * a JSON tree of objects, rects and components, and engine::Build turns the tree into live
 * objects. BuildPlainScreen picks the content by screen name; full-screen covers go through
 * BuildCover, and everything else fills a NoticeLayout for BuildNotice. Both end in Adopt, which
 * hands the built object to the runtime under its parent. Components find their widgets by id, so
 * a "#name" in a component's fields has to match the id of a label, button, switch or group in the
 * same tree.
 */
#include "game/ui/Notice.hpp"

#include <algorithm>
#include <cctype>
#include <map>

#include "engine/assets/Template.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"

namespace game {
namespace {

using engine::Json;

constexpr const char* FONT = "@Fonts/Comfortaa-Bold";
constexpr const char* INK = "#5a4334ff";
constexpr const char* PAPER = "#f7ecdcff";
// Button centres in a row lie 340 + 40 = 380 apart, so two buttons take 720 of the window's 900
// and three would take 1100. A switch line is 110 high, which leaves 20 free in its 130.
constexpr double BUTTON_WIDTH = 340, BUTTON_GAP = 40, TOGGLE_LINE = 130;

// One anchor serves as both minimum and maximum, so the rect keeps the given size whatever its
// parent's size; Fill does the opposite, with anchors in the parent's corners and no extra size.
Json Rect(Json anchor, Json pivot, Json position, Json size) {
  return {{"anchorMin", anchor},
          {"anchorMax", anchor},
          {"pivot", pivot},
          {"anchoredPosition", position},
          {"sizeDelta", size}};
}

Json Fill() {
  return {{"anchorMin", {0, 0}},
          {"anchorMax", {1, 1}},
          {"pivot", {0.5, 0.5}},
          {"anchoredPosition", {0, 0}},
          {"sizeDelta", {0, 0}}};
}

// A text of `lines` lines at most.
Json Label(const std::string& name, const std::string& text, int size, double x, double y, double width,
           const char* color, int lines = 1) {
  // The height grows with the line count: size 40 with two lines gives 40 * (0.3 + 2.6) = 116,
  // which fits the 120 that BuildNotice sets aside for the message. A larger font or more lines
  // needs a larger slot there too.
  return {{"name", name},
          {"id", name},
          {"rect", Rect({0.5, 0.5}, {0.5, 0.5}, {x, y}, {width, size * (0.3 + 1.3 * lines)})},
          {"components",
           {{{"type", "Text"},
             {"fields",
              {{"text", text},
               {"font", FONT},
               {"fontSize", size},
               {"color", color},
               {"alignment", "MIDDLE_CENTER"}}}}}}};
}

Json Picture(const char* sprite, const char* color, bool sliced) {
  Json fields = {{"sprite", sprite}, {"color", color}};
  // The 32 border on each side keeps the rounded ends from stretching with the bar; without
  // slicing both fields are left out and the image keeps its defaults.
  if (sliced) {
    fields["type"] = "SLICED";
    fields["border"] = {32, 32, 32, 32};
  }
  return {{"type", "Image"}, {"fields", fields}};
}

std::string Upper(std::string text) {
  // The cast to unsigned char is needed because std::toupper is undefined for negative values,
  // which a plain char can hold.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// A switch: a rounded bar whose green on look fades in while it is on, beside its label.
Json Switch(const std::string& name) {
  // The on look is a child with the id name + "On", which the settings component refers to as its
  // handleOn. The bar spans x 112 to 288 and the label -340 to 60, so they don't overlap.
  Json bar = {{"name", name},
              {"id", name},
              {"rect", Rect({0.5, 0.5}, {0.5, 0.5}, {200, 0}, {176, 100})},
              {"components",
               {Picture("@Sprites/UI/Circle", "#ddd6cfff", true),
                {{"type", "Toggle"}, {"fields", {{"isOn", true}}}}}},
              {"children",
               {{{"name", "On"},
                 {"id", name + "On"},
                 {"rect", Fill()},
                 {"components", {Picture("@Sprites/UI/Circle", "#8fd49cff", true)}}}}}};
  // The vertical position stays 0 here, because BuildNotice's place sets it when the line is
  // stacked.
  return {{"name", name + "Line"},
          {"rect", Rect({0.5, 1}, {0.5, 0.5}, {0, 0}, {900, 110})},
          {"children", {Label(name + "Label", Upper(name), 44, -140, 0, 400, INK), bar}}};
}

Json Button(const NoticeButton& button, double x) {
  // The name is also the id, so it has to be unique within a notice. Anchor and pivot are both at
  // the bottom edge, which puts the button from 40 to 160 above it.
  return {{"name", button.name},
          {"id", button.name},
          {"rect", Rect({0.5, 0}, {0.5, 0}, {x, 40}, {BUTTON_WIDTH, 120})},
          {"components", {Picture("@Sprites/UI/ButtonGreen", "#ffffffff", false), {{"type", "Button"}}}},
          {"children", {Label(button.name + "Label", button.label, 48, 0, 0, BUTTON_WIDTH, INK)}}};
}

engine::Object* Adopt(const Json& root, const std::string& name, engine::Object* parent) {
  // Errors are logged even when an object comes back, so a partly faulty tree can still show; null
  // is returned only if nothing was built or the runtime's own Adopt gives null.
  std::vector<std::string> errors;
  std::unique_ptr<engine::Object> built = engine::Build(root, name, errors);
  for (const auto& error : errors) engine::Log::Error("Notice " + error);
  if (!built) return nullptr;
  // Ownership moves to the runtime here, so the returned pointer must not be deleted by the
  // caller.
  return engine::Runtime::Current().Adopt(std::move(built), parent);
}

// A full-screen picture of one colour that carries `component`, with an optional centred text: the
// plain loading screen, transition and input blocker.
engine::Object* BuildCover(engine::Object* parent, const std::string& name, const char* color,
                           const std::string& text, const Json& component) {
  Json root = {{"name", name}, {"rect", Fill()}, {"components", Json::array()}, {"children", Json::array()}};
  // A null component is skipped, which gives the input blocker a cover with no behaviour of its
  // own.
  if (!component.is_null()) root["components"].push_back(component);
  root["components"].push_back({{"type", "SafeArea"}});
  // The background takes raycasts whatever its colour, so a fully transparent cover still stops
  // touches from reaching what lies behind it. Its id is what the transition component is wired
  // to.
  root["children"].push_back({{"name", "Background"},
                              {"id", "background"},
                              {"rect", Fill()},
                              {"components",
                               {{{"type", "Image"}, {"fields", {{"color", color}, {"raycastTarget", true}}}},
                                {{"type", "SafeArea"}, {"fields", {{"bleed", true}}}}}}});
  if (!text.empty()) root["children"].push_back(Label("message", text, 56, 0, 0, 1000, INK));
  return Adopt(root, name, parent);
}

}  // namespace

engine::Object* BuildNotice(engine::Object* parent, const NoticeLayout& layout) {
  // The window's lines from its top down: the message, the detail, the status line, the switches;
  // the buttons at its bottom.
  Json window = {{"name", "Window"}, {"children", Json::array()}};
  // The panel is the first child so that the lines and buttons added later are drawn over it.
  window["children"].push_back({{"name", "Panel"},
                                {"rect", Fill()},
                                {"components", {Picture("@Sprites/UI/Panel", "#ffffffff", false)}}});
  // Distance from the window's top edge to the next free line, starting with a margin of 40.
  double top = 40;
  // Re-anchors a line to the window's top centre and stacks it, keeping its x. The pivot is in the
  // line's middle, hence half the height: the message (120) lands at -(40 + 60) = -100 and moves
  // top to 160, then a detail line (60) lands at -190 and moves it to 220.
  auto place = [&window, &top](Json line, double height) {
    line["rect"]["anchorMin"] = line["rect"]["anchorMax"] = {0.5, 1};
    line["rect"]["anchoredPosition"][1] = -(top + height / 2);
    window["children"].push_back(std::move(line));
    top += height;
  };
  place(Label("message", layout.first, 40, 0, 0, 760, INK, 2), 120);
  // With an empty second line no object has the id "detail", so a component that names "#detail"
  // needs a layout that sets it.
  if (!layout.second.empty()) place(Label("detail", layout.second, 32, 0, 0, 760, "#5a4334bf"), 60);
  if (!layout.status.empty()) {
    Json status = {{"name", "Status"}, {"rect", Rect({0.5, 1}, {0.5, 0.5}, {0, 0}, {900, 100})}};
    for (const NoticeText& text : layout.status)
      status["children"].push_back(Label(text.name, "", 44, text.x, 0, 400, INK));
    place(status, 100);
  }
  for (const std::string& name : layout.toggles) place(Switch(name), TOGGLE_LINE);
  // Below the lines come a gap of 30, the button row of 120 and a margin of 40. Settings reaches
  // top = 40 + 120 + 60 + 3 * 130 = 610 and so a height of 800; a message with a detail would get
  // 410 and is raised to 440. A banner has no minimum, so it covers no more of the page than it
  // needs.
  const double height = std::max(top + 30 + 120 + 40, layout.banner ? 0.0 : 440.0);
  // A banner hangs 60 below the top edge by its own top; a normal window is centred, 40 above the
  // middle.
  window["rect"] = layout.banner ? Rect({0.5, 1}, {0.5, 1}, {0, -60}, {900, height})
                                 : Rect({0.5, 0.5}, {0.5, 0.5}, {0, 40}, {900, height});
  // Each group's buttons in a centred row; a named group under an object of its own.
  std::map<std::string, std::vector<const NoticeButton*>> groups;
  // The groups point into layout.buttons, which outlives them. Ungrouped buttons share the empty
  // key, and the order within a group is the layout's order.
  for (const NoticeButton& button : layout.buttons) groups[button.group].push_back(&button);
  for (const auto& [group, buttons] : groups) {
    Json row = Json::array();
    // Distance between the first and last button centres: two buttons give 380 and sit at -190 and
    // 190, a single one gives 0 and sits in the middle. A group exists only once a button was put
    // in it, so the size minus one cannot wrap.
    const double span = static_cast<double>(buttons.size() - 1) * (BUTTON_WIDTH + BUTTON_GAP);
    for (std::size_t i = 0; i < buttons.size(); ++i)
      row.push_back(Button(*buttons[i], static_cast<double>(i) * (BUTTON_WIDTH + BUTTON_GAP) - span / 2));
    // A named group's object fills the window, so its buttons land exactly where direct children
    // would.
    if (group.empty())
      for (Json& button : row) window["children"].push_back(std::move(button));
    else
      window["children"].push_back({{"name", group}, {"id", group}, {"rect", Fill()}, {"children", row}});
  }
  Json root = {
      {"name", layout.name}, {"rect", Fill()}, {"components", Json::array()}, {"children", Json::array()}};
  root["components"].push_back({{"type", "SafeArea"}});
  if (!layout.component.is_null()) root["components"].push_back(layout.component);
  // The dimmer takes the touches outside the window. It is left out for a banner, and goes in
  // before the window so that the window is drawn on top of it.
  if (!layout.banner)
    root["children"].push_back(
        {{"name", "Dimmer"},
         {"rect", Fill()},
         {"components",
          {{{"type", "Image"}, {"fields", {{"color", "#2b1d1499"}, {"raycastTarget", true}}}}}}});
  root["children"].push_back(window);
  return Adopt(root, layout.name, parent);
}

engine::Object* BuildPlainScreen(engine::Object* parent, const std::string& screen) {
  auto component = [](const char* type, Json fields) { return Json{{"type", type}, {"fields", fields}}; };
  // "#message" is the id that BuildCover gives its text, so the component is wired to the word on
  // the cover.
  if (screen == "Loading")
    return BuildCover(parent, screen, PAPER, "LOADING", component("UILoading", {{"loading", "#message"}}));
  // The paper colour at zero alpha: the cover starts invisible, and the component gets its
  // background by id.
  if (screen == "Transition")
    return BuildCover(parent, screen, "#f7ecdc00", "",
                      component("UITransition", {{"background", "#background"}}));
  if (screen == "Raycast") return BuildCover(parent, screen, "#00000000", "", nullptr);

  NoticeLayout layout;
  layout.name = screen;
  if (screen == "Menu") {
    layout.first = "The menu could not be loaded.";
    layout.second = "You can still play.";
    layout.buttons = {{"play", "PLAY"}};
    layout.component = component("UIMenu", {{"play", "#play"}});
  } else if (screen == "Gameplay") {
    // A banner over the page, which stays playable: the page's stage, level and score, the pause
    // button that leads home, and the drawing phase's done button when it is due.
    layout.banner = true;
    layout.first = "The game's controls could not be loaded.";
    layout.status = {{"stageText", -200}, {"completionText", -200}, {"levelText", 200}};
    layout.buttons = {{"pause", "PAUSE"}, {"goToResult", "DONE"}};
    layout.component = component("UIGameplay", {{"pause", "#pause"},
                                                {"goToResult", "#goToResult"},
                                                {"stageText", "#stageText"},
                                                {"levelText", "#levelText"},
                                                {"completionText", "#completionText"}});
  } else if (screen == "Pause") {
    layout.first = "The pause screen could not be loaded.";
    layout.second = "The game is paused.";
    layout.buttons = {{"resume", "RESUME"}, {"home", "HOME"}};
    layout.component = component("UIPause", {{"resume", "#resume"}, {"home", "#home"}});
  } else if (screen == "Settings") {
    // Real switches: the stored settings apply through them, and the pause screen mirrors them.
    layout.first = "The settings screen could not be loaded.";
    layout.second = "Tap a switch to turn it on or off.";
    layout.toggles = {"sound", "music", "vibrate"};
    layout.buttons = {{"accept", "OK"}};
    // One entry per switch, in the order of layout.toggles: "sound" gives handleOn "#soundOn" and
    // toggle "#sound". The handle is not set, as these switches have no sliding knob.
    Json toggles = Json::array();
    for (const std::string& name : layout.toggles)
      toggles.push_back({{"handleOn", "#" + name + "On"}, {"toggle", "#" + name}});
    layout.component = component("UISettings", {{"accept", "#accept"}, {"toggleData", toggles}});
  } else if (screen == "Result") {
    // The result's two continue buttons: the second on the fail panel, as the screen expects, so
    // exactly one shows for a page that passed and for one that did not.
    layout.first = "The result screen could not be loaded.";
    layout.second = "Your page is finished.";
    // Each button is alone in its group, so both are centred on the same spot, the second inside
    // "failPanel".
    layout.buttons = {{"nextStage0", "CONTINUE"}, {"nextStage1", "CONTINUE", "failPanel"}};
    layout.component =
        component("UIResult", {{"nextStage", {"#nextStage0", "#nextStage1"}}, {"failPanel", "#failPanel"}});
  } else if (screen == "FinalResult") {
    layout.first = "The end of the stage could not be shown.";
    layout.second = "Stage complete.";
    layout.buttons = {{"nextStage0", "NEXT"}};
    // The detail line doubles as the component's completeText, so layout.second must not be empty
    // here.
    layout.component = component("UIResult", {{"nextStage", {"#nextStage0"}}, {"completeText", "#detail"}});
  } else if (screen == "StageSelect") {
    layout.first = "The stage select could not be loaded.";
    layout.second = "You can still play from the menu.";
    layout.buttons = {{"mainMenu", "MENU"}};
    layout.component = component("UIStageSelect", {{"mainMenu", "#mainMenu"}});
  } else if (screen == "Leave") {
    layout.first = "The leave screen could not be loaded.";
    layout.second = "Leave the game?";
    layout.buttons = {{"cancel", "STAY"}, {"confirm", "LEAVE"}};
    layout.component = component("UILeave", {{"cancel", "#cancel"}, {"confirm", "#confirm"}});
  } else if (screen == "Album") {
    layout.first = "The album could not be loaded.";
    layout.second = "Your pages are kept.";
    layout.buttons = {{"back", "BACK"}};
    layout.component = component("UIAlbum", {{"back", "#back"}});
  } else {
    // An unknown name builds nothing and logs nothing; the caller has to handle null.
    return nullptr;
  }
  return BuildNotice(parent, layout);
}

}  // namespace game
