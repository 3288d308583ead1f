/*
 * The beat track starts silent and looping on the first frame, so placing or taking away a sticker
 * only moves its volume and never restarts the track. BeatVolume keeps one fade task at a time,
 * and each fade carries on from whatever volume the source has.
 */
#include "game/gameplay/Item.hpp"

#include <algorithm>

#include "game/core/GameManager.hpp"
#include "game/gameplay/PlayerControl.hpp"

namespace game {

void Item::PlayerControl(game::PlayerControl* control) {
  playerControl = control;
}

void Item::OnFirstFrame() {
  if (!playerControl) {
    engine::Object* parent = GetObject()->Parent();
    if (parent) {
      auto* control = parent->GetComponent<game::PlayerControl>();
      playerControl = control ? control : parent->AddComponent<game::PlayerControl>();
    }
  }
  if (!itemBeat) {
    itemBeat = GetObject()->AddComponent<engine::AudioSource>();
    itemBeat->Clip(clip);
  }
  itemBeat->Volume(0.0f);
  itemBeat->Loop(true);
  itemBeat->Play();
  GameManager* gm = GameManager::Instance();
  if (gm && !gm->BGM()) itemBeat->Mute(true);
}

engine::Task Item::FadeIn() {
  while (itemBeat && itemBeat->Volume() < 1.0f) {
    // From silence this gives 0.25 at once and 1 after 1.5 seconds; FadeOut takes 0.45 seconds
    // from full volume.
    itemBeat->Volume(std::min(1.0f, itemBeat->Volume() + 0.25f));
    co_await engine::RealSeconds{0.5};
  }
}

engine::Task Item::FadeOut() {
  while (itemBeat && itemBeat->Volume() > 0.0f) {
    itemBeat->Volume(std::max(0.0f, itemBeat->Volume() - 0.25f));
    co_await engine::RealSeconds{0.15};
  }
}

void Item::BeatVolume(float volume) {
  // Two fades left running together would pull the volume in opposite directions.
  if (BeatVolumeFunction.Running()) StopTask(BeatVolumeFunction);
  BeatVolumeFunction = StartTask(volume == 1.0f ? FadeIn() : FadeOut());
}

void Item::BlingParticle(bool show) {
  if (isBling && blingParticle) blingParticle->GetObject()->SetActive(show);
}

void Item::RePlay() {
  if (!itemBeat) return;
  itemBeat->Stop();
  itemBeat->Loop(false);
  itemBeat->Play();
}

}  // namespace game
