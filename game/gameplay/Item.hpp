#pragma once
// A sticker's voice and sparkle: one looping beat track that fades in when the sticker is placed
// and out when it is taken away, and an optional bling effect marking it as placed.
#include <memory>

#include "engine/anim/ParticleSystem.hpp"
#include "engine/assets/Reflect.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"

namespace game {

class PlayerControl;

class Item : public engine::Behaviour {
 public:
  bool isBling = false;
  engine::Ref<engine::ParticleSystem> blingParticle;
  std::shared_ptr<engine::AudioClip> clip;

  ENGINE_REFLECT(Item, isBling, blingParticle, clip)

  engine::AudioSource* ItemBeat() const { return itemBeat.Get(); }
  void ItemBeat(engine::AudioSource* source) { itemBeat = source; }
  game::PlayerControl* PlayerControl() const { return playerControl.Get(); }
  void PlayerControl(game::PlayerControl* control);
  const std::shared_ptr<engine::AudioClip>& Clip() const { return clip; }
  void Clip(std::shared_ptr<engine::AudioClip> c) { clip = std::move(c); }

  void OnFirstFrame() override;
  // Fades the beat track in (exactly 1) or out (any other value), in real time.
  void BeatVolume(float volume);
  void BlingParticle(bool show);
  void RePlay();

 private:
  engine::Task FadeIn();
  engine::Task FadeOut();

  engine::Ref<engine::AudioSource> itemBeat;
  engine::Ref<game::PlayerControl> playerControl;
  engine::TaskHandle BeatVolumeFunction;
};

}  // namespace game
