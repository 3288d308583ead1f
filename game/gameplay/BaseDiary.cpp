/*
 * Rests in "NONE" from the first frame; without an animator, requests do nothing.
 */
#include "game/gameplay/BaseDiary.hpp"

namespace game {

void BaseDiary::OnFirstFrame() {
  PlayAnim("NONE");
}

void BaseDiary::PlayAnim(const std::string& name) {
  if (anim) anim->Play(name);
}

}  // namespace game
