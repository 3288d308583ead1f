/*
 * Starts two independent tweens of equal length, sliding the knob to 28 or -28 and fading the on
 * look, skipping absent parts.
 */
#include "game/ui/ToggleData.hpp"

#include "engine/anim/Tween.hpp"

namespace game {

void ToggleData::Show(bool on, bool realTime) const {
  if (handle)
    engine::Tween::LocalMoveX(handle->GetObject(), on ? HANDLE_X : -HANDLE_X, TWEEN_TIME)->RealTime(realTime);
  if (handleOn) engine::Tween::Fade(handleOn.Get(), on ? 1.0f : 0.0f, TWEEN_TIME)->RealTime(realTime);
}

}  // namespace game
