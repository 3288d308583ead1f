#pragma once
// Easing curves: map the linear progress of a tween or of a key segment (0..1) to the eased one.
// Out-back and out-elastic overshoot, so their values leave 0..1 on the way.
#include <string_view>

namespace engine {

enum class Ease {
  LINEAR,
  IN_QUAD,
  OUT_QUAD,
  IN_OUT_QUAD,
  IN_CUBIC,
  OUT_CUBIC,
  IN_OUT_CUBIC,
  OUT_BACK,
  OUT_ELASTIC,
};

// The eased value of progress t, with t clamped to 0..1; every curve gives 0 at 0 and 1 at 1.
float EaseValue(Ease ease, float t);
// Parses a curve name as written in assets: "linear", "inQuad", "outQuad", "inOutQuad", "inCubic",
// "outCubic", "inOutCubic", "outBack", "outElastic".
bool ParseEase(std::string_view name, Ease& out);

}  // namespace engine
