#pragma once
// Clips the drawing and the hit tests of everything below this object to its rectangle (the
// viewport of a scroll view).
#include "engine/core/Component.hpp"

namespace engine {

class RectMask : public Behaviour {};

}  // namespace engine
