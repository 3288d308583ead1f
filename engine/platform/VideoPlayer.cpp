/*
 * Keeps the playing flag and logs Play and Stop, for all players together, in one list that is
 * built on first use.
 */
#include "engine/platform/VideoPlayer.hpp"

#include "engine/core/Log.hpp"

namespace engine {

RecordedCalls& VideoPlayer::Recorded() {
  static RecordedCalls calls("video");
  return calls;
}

std::string VideoPlayer::ObjectName() const {
  return GetObject() ? GetObject()->name : std::string();
}

void VideoPlayer::Play() {
  // Playing again after url was emptied clears the flag; the call is recorded either way.
  playing_ = !url.empty();
  Recorded().Record("Play", {{"object", ObjectName()}, {"url", url}, {"playing", playing_}});
  if (!playing_) Log::Warning("VideoPlayer: no source address to play on " + ObjectName());
}

void VideoPlayer::Stop() {
  playing_ = false;
  Recorded().Record("Stop", {{"object", ObjectName()}});
}

void VideoPlayer::OnDisable() {
  playing_ = false;
}

}  // namespace engine
