#pragma once
// A runtime with a widget canvas and the event router, and pointer helpers that run real frames.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Input.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/EventRouter.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine::test {

class WidgetFixture : public ::testing::Test {
 protected:
  static constexpr double DT = 1.0 / 60.0;

  // A 540 x 960 screen: half the reference, so one screen pixel is two canvas units.
  WidgetFixture() {
    Screen::SetResolution(540, 960);
    EventRouter::Ensure(rt);
    canvas = rt.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
  }
  ~WidgetFixture() override {
    Screen::SetResolution(540, 960);
    Screen::SetInsets(0, 0);
  }

  // A widget anchored at the parent's bottom-left corner, its rectangle from `min` to `min + size`
  // (canvas units).
  Object* Widget(const std::string& name, glm::vec2 min, glm::vec2 size, Object* parent = nullptr) {
    Object* o = rt.CreateObject(name, parent ? parent : canvas);
    auto* rect = o->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = glm::vec2(0.0f);
    rect->anchoredPosition = min;
    rect->sizeDelta = size;
    return o;
  }
  Object* ImageWidget(const std::string& name, glm::vec2 min, glm::vec2 size, Object* parent = nullptr) {
    Object* o = Widget(name, min, size, parent);
    o->AddComponent<Image>();
    return o;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) rt.Frame(DT);
  }
  // Pointer positions are in screen pixels; each event gets its own frame.
  void Down(glm::vec2 p) {
    Input::Push({InputEvent::Kind::POINTER_DOWN, p});
    rt.Frame(DT);
  }
  void MoveTo(glm::vec2 p) {
    Input::Push({InputEvent::Kind::POINTER_MOVE, p});
    rt.Frame(DT);
  }
  void Up(glm::vec2 p) {
    Input::Push({InputEvent::Kind::POINTER_UP, p});
    rt.Frame(DT);
  }
  void Tap(glm::vec2 p) {
    Down(p);
    Up(p);
  }

  Runtime rt;
  Object* canvas = nullptr;
};

}  // namespace engine::test
