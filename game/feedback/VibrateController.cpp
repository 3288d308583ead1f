/*
 * Both entry points end in one timed haptics call, the length unchanged.
 */
#include "game/feedback/VibrateController.hpp"

#include "engine/platform/Haptics.hpp"

namespace game {

void VibrateController::Vib(int ms) {
  DoVibrate(ms);
}

void VibrateController::DoVibrate(std::int64_t ms) {
  engine::Haptics::Timed(ms);
}

}  // namespace game
