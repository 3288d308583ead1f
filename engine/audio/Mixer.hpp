#pragma once
// The mixer: every sound plays through a source of this mixer, mixed into one stereo float stream.
//
// Threads. The mixer is the only object shared with the audio thread. The main thread creates
// sources and queues commands (play, stop, volume, ...) during a frame; Commit() at the frame
// boundary hands the frame's commands over as one batch, and the audio thread applies every batch
// committed so far at the start of its next Render(). Sources started in the same frame therefore
// start on the same output sample. The hand-over is a swap of two vectors under a mutex, so the
// audio thread never waits for more than that. It does not allocate either, and clips it lets go of
// are handed back to be released on the main thread. Sinks that render from the mixer must be
// destroyed before it.
//
// Reading state. Settings (clip, volume, mute, loop) read back what the main thread set. The
// playing flag and the play position come from the audio thread once it has applied the source's
// latest command; until then they show what that command implies (Play() reads as playing at once).
//
// Output data. For each source the last OUTPUT_DATA_SAMPLES samples per channel of what it
// contributed (after its volume and mute, before the master volume) can be read from the main
// thread for a spectrum display.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/GainRamp.hpp"

namespace engine {

enum class SourceId : std::uint32_t { NONE = 0 };

class Mixer {
 public:
  static constexpr int DEFAULT_SAMPLE_RATE = 48000;
  static constexpr std::size_t OUTPUT_DATA_SAMPLES = 1024;
  static constexpr std::size_t MAX_SOURCES = 256;
  // One-shots sounding at once on one source; a further one replaces the one that has played longest.
  static constexpr std::size_t MAX_ONE_SHOTS = 32;
  // Render() works in blocks of at most this many frames.
  static constexpr std::size_t BLOCK_FRAMES = 512;
  // Volume and mute changes of a sounding source glide over this many frames.
  static constexpr std::int32_t RAMP_FRAMES = 256;
  // The mix is linear up to this level and is compressed smoothly towards 1 above it.
  static constexpr float SOFT_CLIP_KNEE = 0.8f;

  // An unsupported rate (outside 1 kHz to 384 kHz) falls back to the default with a warning.
  explicit Mixer(int sampleRate = DEFAULT_SAMPLE_RATE);
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // --- Main thread ---
  int OutputSampleRate() const { return sampleRate_; }
  float MasterVolume() const { return masterVolume_; }
  void MasterVolume(float volume);

  // Returns SourceId::NONE (and logs a warning) when MAX_SOURCES sources exist.
  SourceId CreateSource();
  // Silences the source at the next batch and frees it once the audio thread has let go of it.
  void DestroySource(SourceId id);
  bool HasSource(SourceId id) const;

  // Setting the clip stops the source and rewinds it. The clip must be at OutputSampleRate().
  std::shared_ptr<const AudioClip> Clip(SourceId id) const;
  void Clip(SourceId id, std::shared_ptr<const AudioClip> clip);
  // 0..1; also scales the source's one-shots.
  float Volume(SourceId id) const;
  void Volume(SourceId id, float volume);
  // A muted source keeps playing (its position advances) but contributes nothing.
  bool Mute(SourceId id) const;
  void Mute(SourceId id, bool mute);
  bool Loop(SourceId id) const;
  void Loop(SourceId id, bool loop);

  // Plays the clip from the current position; restarts it from the beginning if it is playing.
  void Play(SourceId id);
  // Stops the clip and the source's one-shots and rewinds to the beginning.
  void Stop(SourceId id);
  // Plays a clip once over whatever the source is playing; any number may overlap, each in full.
  // The gain is the source's volume times `volumeScale` (0..8).
  void PlayOneShot(SourceId id, std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
  // True while the clip or any of the source's one-shots is playing.
  bool IsPlaying(SourceId id) const;
  // The position of the clip, in seconds and in sample frames. Setting clamps it into the clip.
  double Time(SourceId id) const;
  void Time(SourceId id, double seconds);
  std::int64_t TimeSamples(SourceId id) const;
  void TimeSamples(SourceId id, std::int64_t samples);

  // Fills `samples` (at most OUTPUT_DATA_SAMPLES; any excess at the front is zeroed) with the most
  // recent output of the source on channel 0 (left) or 1 (right), oldest first.
  void GetOutputData(SourceId id, std::span<float> samples, int channel) const;

  // The frame boundary: publishes this frame's commands as one batch and releases what the audio
  // thread has finished with.
  void Commit();

  // --- Audio thread (one at a time) ---
  // Applies the committed batches, then mixes interleaved stereo frames into `interleaved`.
  void Render(std::span<float> interleaved);

 private:
  struct Voice;
  enum class CommandType { ADD, REMOVE, CLIP, VOLUME, MUTE, LOOP, PLAY, STOP, ONE_SHOT, POSITION, MASTER };
  struct Command {
    CommandType type;
    Voice* voice = nullptr;
    std::shared_ptr<const AudioClip> clip;
    float value = 0.0f;
    std::int64_t position = 0;
    bool flag = false;
    std::uint64_t seq = 0;
  };
  struct Status {
    bool playing = false;
    std::int64_t position = 0;
  };
  // What the main thread knows about a source.
  struct MainSource {
    std::unique_ptr<Voice> voice;
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
    bool mute = false;
    bool loop = false;
    // The state implied by the latest command that changes the playing flag or position, used
    // until the audio thread reports having applied command `lastSeq`.
    Status predicted;
    std::uint64_t lastSeq = 0;
  };
  using ClipRef = std::shared_ptr<const AudioClip>;

  MainSource* Find(SourceId id);
  const MainSource* Find(SourceId id) const;
  Status CurrentStatus(const MainSource& source) const;
  // Queues a command for a source; `changesStatus` marks commands that move the playing flag or position.
  Command& Queue(CommandType type, MainSource& source, bool changesStatus);

  void Apply(Command& command);
  void StopVoice(Voice& voice);
  void UpdateGain(Voice& voice);
  void Retire(ClipRef&& clip);
  void MixBlock(float* out, std::size_t frames);
  void MixVoice(Voice& voice, std::size_t frames);

  const int sampleRate_;

  // Main thread only.
  std::unordered_map<SourceId, MainSource> sources_;
  std::vector<std::pair<std::uint64_t, std::unique_ptr<Voice>>> dying_;
  std::vector<Command> pending_;
  std::vector<ClipRef> released_;
  std::uint32_t nextId_ = 1;
  std::uint64_t seq_ = 0;
  float masterVolume_ = 1.0f;

  // Shared: guarded by exchangeMutex_ or atomic.
  std::mutex exchangeMutex_;
  std::vector<Command> inbox_;
  std::vector<ClipRef> returned_;
  std::atomic<std::uint64_t> appliedSeq_{0};
  // Output-data history: frames [0, historyEnd_) are complete; frames below historyBusy_ may be
  // being written (a reader checks it to detect that its copy was overwritten).
  std::atomic<std::uint64_t> historyEnd_{0};
  std::atomic<std::uint64_t> historyBusy_{0};

  // Audio thread only.
  std::vector<Command> work_;
  std::vector<Voice*> active_;
  std::vector<ClipRef> graveyard_;
  GainRamp master_;
  std::uint64_t historyCursor_ = 0;
  alignas(64) std::array<float, BLOCK_FRAMES> mixLeft_{};
  alignas(64) std::array<float, BLOCK_FRAMES> mixRight_{};
  alignas(64) std::array<float, BLOCK_FRAMES> voiceLeft_{};
  alignas(64) std::array<float, BLOCK_FRAMES> voiceRight_{};
};

}  // namespace engine
