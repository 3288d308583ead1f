#pragma once
// One switch of the settings and pause screens: a knob that slides along local X, an "on" look
// that fades, and the two-state widget that holds the setting.
#include "engine/assets/Reflect.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Toggle.hpp"

namespace game {

struct ToggleData {
  engine::Ref<engine::RectTransform> handle;
  engine::Ref<engine::Image> handleOn;
  engine::Ref<engine::Toggle> toggle;
  ENGINE_REFLECT(ToggleData, handle, handleOn, toggle)

  static constexpr float HANDLE_X = 28.0f;
  static constexpr float TWEEN_TIME = 0.3f;
  // Slides the knob and fades the on look to match `on`, in scaled or real time.
  void Show(bool on, bool realTime) const;
};

}  // namespace game
