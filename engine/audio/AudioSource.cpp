/*
 * Ties a scene component to a source in the mixer, which is created on first need. The public
 * fields hold the settings, and Ensure copies them over once, when it creates the mixer source;
 * after that the setters forward each change. Without a current AudioSystem the setters still
 * store their values and playback calls do nothing.
 */
#include "engine/audio/AudioSource.hpp"

#include "engine/audio/AudioSystem.hpp"

namespace engine {

AudioSource::~AudioSource() {
  // The mixer belongs to an AudioSystem that may already be gone, so its address is compared with
  // the current system's mixer before the pointer is followed.
  if (mixer_ && id_ != SourceId::NONE && AudioSystem::Current() &&
      &AudioSystem::Current()->GetMixer() == mixer_)
    mixer_->DestroySource(id_);
}

SourceId AudioSource::Ensure() {
  if (id_ != SourceId::NONE) return id_;
  AudioSystem* system = AudioSystem::Current();
  if (!system) return SourceId::NONE;
  mixer_ = &system->GetMixer();
  id_ = mixer_->CreateSource();
  if (id_ == SourceId::NONE) return id_;
  mixer_->Clip(id_, clip);
  mixer_->Volume(id_, volume);
  mixer_->Mute(id_, mute);
  mixer_->Loop(id_, loop);
  return id_;
}

void AudioSource::Clip(std::shared_ptr<AudioClip> newClip) {
  clip = std::move(newClip);
  if (Ensure() != SourceId::NONE) mixer_->Clip(id_, clip);
}

void AudioSource::Volume(float v) {
  volume = v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
  if (Ensure() != SourceId::NONE) mixer_->Volume(id_, volume);
}

void AudioSource::Mute(bool m) {
  mute = m;
  if (Ensure() != SourceId::NONE) mixer_->Mute(id_, mute);
}

void AudioSource::Loop(bool l) {
  loop = l;
  if (Ensure() != SourceId::NONE) mixer_->Loop(id_, loop);
}

void AudioSource::Play() {
  if (Ensure() != SourceId::NONE) mixer_->Play(id_);
}

void AudioSource::Stop() {
  if (Ensure() != SourceId::NONE) mixer_->Stop(id_);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  // The clip is tested first, so a null one-shot does not create a mixer source.
  if (oneShot && Ensure() != SourceId::NONE) mixer_->PlayOneShot(id_, std::move(oneShot), volumeScale);
}

bool AudioSource::IsPlaying() const {
  return mixer_ && id_ != SourceId::NONE && mixer_->IsPlaying(id_);
}

double AudioSource::Time() const {
  return mixer_ && id_ != SourceId::NONE ? mixer_->Time(id_) : 0.0;
}

void AudioSource::GetOutputData(std::span<float> samples, int channel) const {
  if (mixer_ && id_ != SourceId::NONE) {
    mixer_->GetOutputData(id_, samples, channel);
  } else {
    for (float& s : samples) s = 0.0f;
  }
}

void AudioSource::OnCreate() {
  Ensure();
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  // Does not go through Ensure: a source the mixer has never seen has nothing to stop.
  if (mixer_ && id_ != SourceId::NONE) mixer_->Stop(id_);
}

}  // namespace engine
