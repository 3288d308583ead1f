/*
 * Keeps a looping track running from Begin at volume 0 and makes it audible by volume alone, so it
 * comes in mid-loop instead of from its start. Mute is separate and leaves the fade running.
 */
#include "game/gameplay/GrooveLayer.hpp"

#include <algorithm>

#include "engine/core/Time.hpp"
#include "game/gameplay/Item.hpp"
#include "game/gameplay/LevelController.hpp"
#include "game/gameplay/PlayerControl.hpp"

namespace game {

void GrooveLayer::Begin(LevelController* owner, std::shared_ptr<engine::AudioClip> clip, bool muted) {
  owner_ = owner;
  // Without a clip there is no source, and the other methods do no audio work.
  if (!clip) return;
  source_ = GetObject()->AddComponent<engine::AudioSource>();
  source_->Clip(std::move(clip));
  source_->Loop(true);
  source_->Volume(0.0f);
  source_->Mute(muted);
  source_->Play();
}

void GrooveLayer::Mute(bool muted) {
  if (source_) source_->Mute(muted);
}

void GrooveLayer::Stop() {
  open_ = false;
  if (source_) source_->Stop();
}

void GrooveLayer::OnFrame() {
  if (!source_ || !owner_) return;
  bool anyPlaced = false;
  for (const auto& item : owner_->itemList)
    if (item && item->PlayerControl() && item->PlayerControl()->IsComplete()) anyPlaced = true;
  const float dt = engine::Time::UnscaledDeltaTime();
  const float volume = source_->Volume();
  // One completed sticker is enough to fade the layer out, even while open_ is set.
  if (open_ && !anyPlaced)
    source_->Volume(std::min(1.0f, volume + dt / RISE_SECONDS));
  else if (volume > 0.0f)
    source_->Volume(std::max(0.0f, volume - dt / FALL_SECONDS));
}

}  // namespace game
