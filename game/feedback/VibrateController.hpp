#pragma once
// Forwards a vibration length in milliseconds to the haptics plug-in; an entry point for controls
// and animation events.
#include <cstdint>

#include "engine/core/Component.hpp"

namespace game {

class VibrateController : public engine::Behaviour {
 public:
  void Vib(int ms);
  void DoVibrate(std::int64_t ms);
};

}  // namespace game
