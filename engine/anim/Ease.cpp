/*
 * Evaluates easing curves from closed formulas and finds them by their asset names. A new curve
 * needs an enum value, a case in the switch and an entry in the name table, whose size is written
 * out.
 */
#include "engine/anim/Ease.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/core/PortableMath.hpp"

namespace engine {

float EaseValue(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::LINEAR:
      return t;
    case Ease::IN_QUAD:
      return t * t;
    case Ease::OUT_QUAD:
      return t * (2.0f - t);
    case Ease::IN_OUT_QUAD:
      // The halves mirror each other and meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives
      // 0.875.
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::IN_CUBIC:
      return t * t * t;
    case Ease::OUT_CUBIC: {
      float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    case Ease::IN_OUT_CUBIC: {
      if (t < 0.5f) return 4.0f * t * t * t;
      float u = 1.0f - t;
      return 1.0f - 4.0f * u * u * u;
    }
    case Ease::OUT_BACK: {
      constexpr float OVERSHOOT = 1.70158f;
      float u = t - 1.0f;
      // Here u runs from -1 to 0. Halfway, at u = -0.5, the result is already about 1.088, past
      // the goal, and it then settles back to 1.
      return 1.0f + (OVERSHOOT + 1.0f) * u * u * u + OVERSHOOT * u * u;
    }
    case Ease::OUT_ELASTIC: {
      // The ends are returned as they are because the formula misses 1 slightly: at t = 1 it gives
      // about 1.0005.
      if (t <= 0.0f || t >= 1.0f) return t;
      constexpr float PERIOD = 2.0f * std::numbers::pi_v<float> / 3.0f;
      return math::Exp2(-10.0f * t) * math::Sin((10.0f * t - 0.75f) * PERIOD) + 1.0f;
    }
  }
  return t;
}

// An unknown name leaves `out` unchanged.
bool ParseEase(std::string_view name, Ease& out) {
  static constexpr std::array<std::pair<std::string_view, Ease>, 9> NAMES{{
      {"linear", Ease::LINEAR},
      {"inQuad", Ease::IN_QUAD},
      {"outQuad", Ease::OUT_QUAD},
      {"inOutQuad", Ease::IN_OUT_QUAD},
      {"inCubic", Ease::IN_CUBIC},
      {"outCubic", Ease::OUT_CUBIC},
      {"inOutCubic", Ease::IN_OUT_CUBIC},
      {"outBack", Ease::OUT_BACK},
      {"outElastic", Ease::OUT_ELASTIC},
  }};
  for (const auto& [text, ease] : NAMES)
    if (text == name) {
      out = ease;
      return true;
    }
  return false;
}

}  // namespace engine
