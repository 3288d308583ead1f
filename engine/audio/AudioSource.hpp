#pragma once
// A sound source on a scene object: one clip with volume, mute and loop, played through the
// runtime's mixer, plus one-shots that overlap and each play in full.
#include <memory>
#include <span>

#include "engine/assets/Reflect.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/Mixer.hpp"
#include "engine/core/Component.hpp"

namespace engine {

class AudioSource : public Behaviour {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;
  bool mute = false;
  bool loop = false;
  bool playOnAwake = false;
  ENGINE_REFLECT(AudioSource, clip, volume, mute, loop, playOnAwake)

  ~AudioSource() override;

  const std::shared_ptr<AudioClip>& Clip() const { return clip; }
  void Clip(std::shared_ptr<AudioClip> newClip);
  float Volume() const { return volume; }
  void Volume(float v);
  bool Mute() const { return mute; }
  void Mute(bool m);
  bool Loop() const { return loop; }
  void Loop(bool l);
  void Play();
  void Stop();
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
  bool IsPlaying() const;
  double Time() const;
  // The last samples this source contributed to one channel (after its volume), newest last.
  void GetOutputData(std::span<float> samples, int channel) const;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  SourceId Ensure();
  SourceId id_ = SourceId::NONE;
  Mixer* mixer_ = nullptr;
};

}  // namespace engine
