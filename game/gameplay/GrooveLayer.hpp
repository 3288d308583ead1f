#pragma once
// The quiet base layer of a level's groove, so an empty page is never silent. It starts with the
// stickers' beat tracks on the level's first frame (so it runs in step with them), is heard from
// the moment the page opens until the first sticker's layer comes in, and comes back when the page
// is empty again. It follows the beat tracks' mute, stop and fade-out.
#include <memory>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Component.hpp"

namespace game {

class LevelController;

class GrooveLayer : public engine::Behaviour {
 public:
  // Real seconds to rise from silence to full volume, and to fall back to it.
  static constexpr float RISE_SECONDS = 1.0f;
  static constexpr float FALL_SECONDS = 1.5f;

  void Begin(LevelController* owner, std::shared_ptr<engine::AudioClip> clip, bool muted);
  // The page is open: the layer may be heard.
  void Open() { open_ = true; }
  // The level is leaving: fade out for good.
  void Close() { open_ = false; }
  void Mute(bool muted);
  void Stop();
  float Volume() const { return source_ ? source_->Volume() : 0.0f; }

  void OnFrame() override;

 private:
  engine::Ref<engine::AudioSource> source_;
  LevelController* owner_ = nullptr;
  bool open_ = false;
};

}  // namespace game
