/*
 * Opens the device sink on a helper thread and adopts it in the first Advance that sees `done_`
 * set. The release store and acquire load of that flag make `opened_` visible in full before it is
 * moved.
 */
#include "engine/audio/DeferredAudioSink.hpp"

#include <SDL.h>

namespace engine {

DeferredAudioSink::DeferredAudioSink(Mixer& mixer) : mixer_(mixer) {
  const auto open = [](void* self) {
    auto* sink = static_cast<DeferredAudioSink*>(self);
    sink->opened_ = AudioSink::Open(sink->mixer_, AudioSinkKind::DEVICE);
    sink->done_.store(true, std::memory_order_release);
    return 0;
  };
  opener_ = SDL_CreateThread(open, "audio-open", this);
  if (!opener_) open(this);  // no thread to spare: open it here
}

DeferredAudioSink::~DeferredAudioSink() {
  // The helper writes through `this`, so it must finish before the members are destroyed.
  if (opener_) SDL_WaitThread(opener_, nullptr);
}

void DeferredAudioSink::Advance(double seconds) {
  if (!sink_ && done_.load(std::memory_order_acquire)) {
    if (opener_) SDL_WaitThread(opener_, nullptr);
    opener_ = nullptr;
    sink_ = std::move(opened_);
    if (paused_) sink_->Paused(true);
  }
  if (sink_) sink_->Advance(seconds);
}

void DeferredAudioSink::Paused(bool paused) {
  paused_ = paused;
  if (sink_) sink_->Paused(paused);
}

}  // namespace engine
