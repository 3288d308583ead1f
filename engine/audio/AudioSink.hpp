#pragma once
// Where the mix goes: an audio device pulling from the mixer on its own thread, or the null sink
// that mixes on the calling thread as simulated time advances.
#include <memory>

namespace engine {

class Mixer;

enum class AudioSinkKind { NONE, DEVICE };

class AudioSink {
 public:
  virtual ~AudioSink() = default;

  // Called once per frame with the frame's real time. The null sink mixes that much audio; a
  // device sink ignores it (the device asks for audio on its own clock).
  virtual void Advance(double seconds) = 0;
  // Pausing (the application going to the background) stops mixing until resumed.
  virtual void Paused(bool paused) = 0;
  virtual bool Paused() const = 0;
  virtual bool IsDevice() const = 0;

  // Opens the requested sink. When the audio device cannot be opened this logs a warning and
  // returns the null sink, so the game runs silently instead of failing.
  static std::unique_ptr<AudioSink> Open(Mixer& mixer, AudioSinkKind kind);
};

}  // namespace engine
