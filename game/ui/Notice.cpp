#include "game/ui/Notice.hpp"

#include <vector>

#include "engine/assets/Template.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"

namespace game {
namespace {

using engine::Json;

constexpr const char* FONT = "@Fonts/Comfortaa-Bold";
constexpr const char* INK = "#5a4334ff";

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

Json Label(const char* name, const std::string& text, int size, double y, const char* color) {
  return {{"name", name},
          {"rect", Rect({0.5, 0.5}, {0.5, 0.5}, {0, y}, {820, size * 1.6})},
          {"components",
           {{{"type", "Text"},
             {"fields",
              {{"text", text},
               {"font", FONT},
               {"fontSize", size},
               {"color", color},
               {"alignment", "MIDDLE_CENTER"}}}}}}};
}

}  // namespace

engine::Object* BuildNotice(engine::Object* parent, const std::string& name, const std::string& first,
                            const std::string& second, const std::string& button, const std::string& label,
                            bool banner, const std::string& screen) {
  const double height = banner ? 330 : 440;
  Json window = {
      {"name", "Window"},
      {"rect", banner ? Rect({0.5, 1}, {0.5, 1}, {0, -60}, {900, height})
                      : Rect({0.5, 0.5}, {0.5, 0.5}, {0, 40}, {900, height})},
      {"children",
       {{{"name", "Panel"},
         {"rect", Fill()},
         {"components",
          {{{"type", "Image"}, {"fields", {{"sprite", "@Sprites/UI/Panel"}, {"color", "#ffffffff"}}}}}}},
        Label("Message", first, 40, height / 2 - 80, INK),
        Label("Detail", second, 32, height / 2 - 145, "#5a4334bf"),
        {{"name", button},
         {"id", "button"},
         {"rect", Rect({0.5, 0}, {0.5, 0}, {0, 40}, {300, 120})},
         {"components",
          {{{"type", "Image"}, {"fields", {{"sprite", "@Sprites/UI/ButtonGreen"}, {"color", "#ffffffff"}}}},
           {{"type", "Button"}}}},
         {"children", {Label("Label", label, 54, 0, INK)}}}}}};
  Json root = {{"name", name}, {"rect", Fill()}, {"components", Json::array({{{"type", "SafeArea"}}})}};
  if (!screen.empty()) root["components"].push_back({{"type", screen}, {"fields", {{"play", "#button"}}}});
  root["children"] = Json::array();
  if (!banner)
    root["children"].push_back(
        {{"name", "Dimmer"},
         {"rect", Fill()},
         {"components",
          {{{"type", "Image"}, {"fields", {{"color", "#2b1d1499"}, {"raycastTarget", true}}}}}}});
  root["children"].push_back(window);
  std::vector<std::string> errors;
  std::unique_ptr<engine::Object> built = engine::Build(root, name, errors);
  for (const auto& error : errors) engine::Log::Error("Notice " + error);
  if (!built) return nullptr;
  return engine::Runtime::Current().Adopt(std::move(built), parent);
}

}  // namespace game
