#pragma once
// Renders the sound effects: short one-shot sounds that start and end in silence.
#include <vector>

#include "tools/musicgen/Audio.hpp"
#include "tools/musicgen/Recipe.hpp"

namespace musicgen {

class SfxRenderer {
 public:
  // One buffer per effect, in the order of the set, each at the set's loudness unless its peak
  // limit asks for less.
  static std::vector<Samples> Render(const SfxSetRecipe& set);
};

}  // namespace musicgen
