#pragma once
// The video player component: a source address, play, stop and the playing flag. This stand-in
// decodes nothing and never fetches the address (no outside bytes reach a decoder); a window shows
// the panel around it with a placeholder frame. Every call of every player is recorded.
#include <deque>
#include <string>

#include "engine/assets/Reflect.hpp"
#include "engine/core/Component.hpp"
#include "engine/platform/RecordedCalls.hpp"

namespace engine {

class VideoPlayer : public Behaviour {
 public:
  std::string url;  // the source address
  ENGINE_REFLECT(VideoPlayer, url)

  // Starts playing the source; an empty address plays nothing.
  void Play();
  void Stop();
  bool IsPlaying() const { return playing_; }

  // Disabling the player stops it.
  void OnDisable() override;

  static const std::deque<RecordedCall>& Calls() { return Recorded().Calls(); }
  static nlohmann::ordered_json CallsJson() { return Recorded().ToJson(); }
  static void ClearCalls() { Recorded().Clear(); }

 private:
  static RecordedCalls& Recorded();
  std::string ObjectName() const;
  bool playing_ = false;
};

}  // namespace engine
