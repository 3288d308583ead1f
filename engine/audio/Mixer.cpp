/*
 * Mixes every source into one stereo stream, split between a main thread that records changes and
 * an audio thread that applies them. Setters update the main thread's copy and queue a command
 * with a rising sequence number; Commit() moves the batch to the inbox, and Render() takes it,
 * applies it in order and mixes in blocks. Voices report status and recent output back through
 * atomics, and the sequence numbers tell the main thread whether a report already covers its
 * latest command. Clips travel back through swapped vectors, and a destroyed voice is kept until
 * its REMOVE has been applied.
 */
#include "engine/audio/Mixer.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/PcmBuffer.hpp"
#include "engine/core/Assert.hpp"
#include "engine/core/Log.hpp"

namespace engine {
namespace {

// Frames of output history kept per source; a power of two, with room for a block being written
// while a reader copies the most recent OUTPUT_DATA_SAMPLES.
constexpr std::size_t HISTORY_FRAMES = 4096;
// Turns a running frame number into a ring slot: frame 4097 lands in slot 1. This works only while
// HISTORY_FRAMES is a power of two.
constexpr std::size_t HISTORY_MASK = HISTORY_FRAMES - 1;
static_assert(HISTORY_FRAMES >= 2 * Mixer::OUTPUT_DATA_SAMPLES + Mixer::BLOCK_FRAMES);
// Clips the audio thread can hold for release between two frame boundaries. Past that it releases
// them itself, which costs a free on the audio thread but nothing worse.
constexpr std::size_t GRAVEYARD_CAPACITY = 1024;
constexpr float MAX_ONE_SHOT_SCALE = 8.0f;

// A memory fence. The thread sanitizer does not model fences and GCC warns about them under it; the
// data these order is atomic, so the sanitizer has nothing to report either way.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wtsan"
#endif
void Fence(std::memory_order order) {
  std::atomic_thread_fence(order);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// NaN and both infinities become `low`, so a volume that is not finite silences rather than
// spreading NaN through the mix; std::clamp alone would let NaN through.
float Clamped(float value, float low, float high) {
  return std::isfinite(value) ? std::clamp(value, low, high) : low;
}

// Linear below the knee; above it, compressed as knee + room * u / (1 + u), which meets the line with
// the same slope and approaches 1 without reaching it.
float SoftClip(float x) {
  constexpr float KNEE = Mixer::SOFT_CLIP_KNEE;
  constexpr float ROOM = 1.0f - KNEE;
  const float magnitude = std::abs(x);
  if (magnitude <= KNEE) return x;
  // With the knee at 0.8, an input of 1.0 gives u = 1 and an output of 0.9; an input of 2.0 gives
  // u = 6 and about 0.971.
  const float u = (magnitude - KNEE) / ROOM;
  return std::copysign(KNEE + ROOM * u / (1.0f + u), x);
}

// Adds `count` frames of interleaved samples into left/right, scaled (16-bit samples carry their
// 1/32768 step in the scale, which gives the same products as converting them first).
template <class Sample>
void AddFrames(const Sample* src, int channels, float scale, float* l, float* r, std::size_t count) {
  // A mono clip goes to both sides at full scale. Any other channel count is read as interleaved
  // stereo pairs.
  if (channels == 1) {
    for (std::size_t i = 0; i < count; ++i) {
      const float s = static_cast<float>(src[i]) * scale;
      l[i] += s;
      r[i] += s;
    }
  } else {
    for (std::size_t i = 0; i < count; ++i) {
      l[i] += static_cast<float>(src[2 * i]) * scale;
      r[i] += static_cast<float>(src[2 * i + 1]) * scale;
    }
  }
}

// Adds `frames` frames of a clip from `position` into left/right (when `audible`), scaled, and
// advances the position, wrapping when looping. Returns false once a clip that does not loop has ended.
bool PlayClip(const AudioClip& clip, std::int64_t& position, bool loop, float scale, bool audible,
              float* left, float* right, std::size_t frames) {
  const std::int64_t length = clip.Samples();
  const int channels = clip.Channels();
  std::size_t done = 0;
  while (done < frames) {
    if (position >= length) {
      if (!loop) return false;
      position = 0;
    }
    // Takes as much as fits before the clip's end. A looping clip of 1000 frames at position 900,
    // asked for 512, adds 100 frames, wraps, adds 412 and ends at position 412.
    const auto count = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(frames - done), length - position));
    // Skipping only the samples keeps an inaudible clip's position moving, so it is in the right
    // place when it is heard again.
    if (audible) {
      const auto offset = static_cast<std::size_t>(position) * static_cast<std::size_t>(channels);
      if (!clip.Pcm16().empty())
        AddFrames(clip.Pcm16().data() + offset, channels, scale / 32768.0f, left + done, right + done, count);
      else
        AddFrames(clip.Float().data() + offset, channels, scale, left + done, right + done, count);
    }
    position += static_cast<std::int64_t>(count);
    done += count;
  }
  // A clip that ends exactly with the request is reported as ended now rather than in the next
  // block, and a looping one is left at 0, so no position equal to the length gets published.
  if (position >= length) {
    if (!loop) return false;
    position = 0;
  }
  return true;
}

}  // namespace

// A source as the audio thread sees it. The main thread allocates and frees it; between the ADD
// and the REMOVE command only the audio thread touches the plain fields.
struct Mixer::Voice {
  struct OneShot {
    ClipRef clip;
    std::int64_t position = 0;
    float scale = 1.0f;
  };

  ClipRef clip;
  std::int64_t position = 0;
  bool playing = false;
  bool loop = false;
  bool mute = false;
  float volume = 1.0f;
  GainRamp gain;
  std::array<OneShot, MAX_ONE_SHOTS> oneShots;
  // Entries below this count are in use, in no particular order, because a finished one is
  // replaced by the last.
  std::size_t oneShotCount = 0;
  // The newest command applied to this voice; Render() publishes it as `statusSeq`.
  std::uint64_t seq = 0;
  // Consecutive frames of silence written to the history; once it is all zeros it is left alone.
  std::size_t silentFrames = HISTORY_FRAMES;

  // Published to the main thread after each Render().
  std::atomic<bool> statusPlaying{false};
  std::atomic<std::int64_t> statusPosition{0};
  // Stored last with release order and loaded first with acquire order, so a reader that sees a
  // sequence number also sees a playing flag and position at least that recent.
  std::atomic<std::uint64_t> statusSeq{0};
  // The samples are atomic because the main thread may copy a slot while the audio thread
  // overwrites it; the check in GetOutputData() then discards that copy.
  std::array<std::array<std::atomic<float>, HISTORY_FRAMES>, 2> history{};

  bool Sounding() const { return (playing && clip) || oneShotCount > 0; }
};

Mixer::Mixer(int sampleRate)
    : sampleRate_(sampleRate >= MIN_AUDIO_FREQUENCY && sampleRate <= MAX_AUDIO_FREQUENCY
                      ? sampleRate
                      : DEFAULT_SAMPLE_RATE) {
  if (sampleRate_ != sampleRate) {
    Log::Warning("Mixer: unsupported output rate " + std::to_string(sampleRate) + " Hz; using " +
                 std::to_string(DEFAULT_SAMPLE_RATE));
  }
  // Reserved up front so that push_back on the audio thread does not allocate. Removals are
  // applied before later additions, so the active list never outgrows MAX_SOURCES.
  active_.reserve(MAX_SOURCES);
  // These three vectors trade storage through the swaps in Render() and Commit(), so each needs
  // the full capacity: any of them may become the graveyard next.
  graveyard_.reserve(GRAVEYARD_CAPACITY);
  returned_.reserve(GRAVEYARD_CAPACITY);
  released_.reserve(GRAVEYARD_CAPACITY);
}

// Defined here because destroying the owned voices needs the complete Voice type, which the header
// only declares.
Mixer::~Mixer() = default;

// --- Main thread ---

Mixer::MainSource* Mixer::Find(SourceId id) {
  const auto it = sources_.find(id);
  return it == sources_.end() ? nullptr : &it->second;
}

const Mixer::MainSource* Mixer::Find(SourceId id) const {
  const auto it = sources_.find(id);
  return it == sources_.end() ? nullptr : &it->second;
}

Mixer::Status Mixer::CurrentStatus(const MainSource& source) const {
  // If the source's last status command is 7, a report at 6 is too old and the prediction is used;
  // a report at 8, perhaps from a volume change, already includes 7.
  if (source.voice->statusSeq.load(std::memory_order_acquire) >= source.lastSeq) {
    return {source.voice->statusPlaying.load(std::memory_order_relaxed),
            source.voice->statusPosition.load(std::memory_order_relaxed)};
  }
  return source.predicted;
}

// The reference points into `pending_`, so callers must finish filling in the command before
// anything else is queued.
Mixer::Command& Mixer::Queue(CommandType type, MainSource& source, bool changesStatus) {
  Command& command = pending_.emplace_back();
  command.type = type;
  command.voice = source.voice.get();
  command.seq = ++seq_;
  if (changesStatus) {
    // The prediction is refreshed before `lastSeq` moves: afterwards CurrentStatus() would find
    // the report out of date and return the old prediction. Callers then change only what their
    // command affects.
    source.predicted = CurrentStatus(source);
    source.lastSeq = command.seq;
  }
  return command;
}

void Mixer::MasterVolume(float volume) {
  masterVolume_ = Clamped(volume, 0.0f, 1.0f);
  Command& command = pending_.emplace_back();
  command.type = CommandType::MASTER;
  command.value = masterVolume_;
  command.seq = ++seq_;
}

SourceId Mixer::CreateSource() {
  if (sources_.size() >= MAX_SOURCES) {
    Log::Warning("Mixer: no more than " + std::to_string(MAX_SOURCES) + " audio sources can exist");
    return SourceId::NONE;
  }
  // The counter can wrap after 32 bits, so the loop passes over NONE and any id still in use.
  auto id = static_cast<SourceId>(nextId_++);
  while (id == SourceId::NONE || sources_.contains(id)) id = static_cast<SourceId>(nextId_++);
  MainSource& source = sources_[id];
  source.voice = std::make_unique<Voice>();
  Queue(CommandType::ADD, source, false);
  return id;
}

void Mixer::DestroySource(SourceId id) {
  MainSource* source = Find(id);
  if (!source) return;
  // The queued command holds a plain pointer to the voice. Moving its owner into `dying_` does not
  // change that address, and the sequence number says when the voice may be freed.
  const std::uint64_t seq = Queue(CommandType::REMOVE, *source, false).seq;
  dying_.emplace_back(seq, std::move(source->voice));
  sources_.erase(id);
}

bool Mixer::HasSource(SourceId id) const {
  return Find(id) != nullptr;
}

std::shared_ptr<const AudioClip> Mixer::Clip(SourceId id) const {
  const MainSource* source = Find(id);
  return source ? source->clip : nullptr;
}

void Mixer::Clip(SourceId id, std::shared_ptr<const AudioClip> clip) {
  MainSource* source = Find(id);
  if (!source) return;
  // A rejected clip leaves the current one in place and playing. A null clip is accepted and
  // clears the source.
  if (clip && clip->Frequency() != sampleRate_) {
    Log::Warning("Mixer: clip '" + clip->Name() + "' is at " + std::to_string(clip->Frequency()) +
                 " Hz, not the output rate; ignored");
    return;
  }
  source->clip = clip;
  Queue(CommandType::CLIP, *source, true).clip = std::move(clip);
  // Must follow Queue(), which has just overwritten the prediction with the current status.
  source->predicted = {};
}

float Mixer::Volume(SourceId id) const {
  const MainSource* source = Find(id);
  return source ? source->volume : 0.0f;
}

void Mixer::Volume(SourceId id, float volume) {
  MainSource* source = Find(id);
  if (!source) return;
  source->volume = Clamped(volume, 0.0f, 1.0f);
  Queue(CommandType::VOLUME, *source, false).value = source->volume;
}

bool Mixer::Mute(SourceId id) const {
  const MainSource* source = Find(id);
  return source && source->mute;
}

void Mixer::Mute(SourceId id, bool mute) {
  MainSource* source = Find(id);
  if (!source) return;
  source->mute = mute;
  Queue(CommandType::MUTE, *source, false).flag = mute;
}

bool Mixer::Loop(SourceId id) const {
  const MainSource* source = Find(id);
  return source && source->loop;
}

void Mixer::Loop(SourceId id, bool loop) {
  MainSource* source = Find(id);
  if (!source) return;
  source->loop = loop;
  Queue(CommandType::LOOP, *source, false).flag = loop;
}

void Mixer::Play(SourceId id) {
  MainSource* source = Find(id);
  if (!source || !source->clip) return;
  Queue(CommandType::PLAY, *source, true);
  // A playing clip restarts; a stopped one starts where it stands.
  if (source->predicted.playing) source->predicted.position = 0;
  source->predicted.playing = true;
}

void Mixer::Stop(SourceId id) {
  MainSource* source = Find(id);
  if (!source) return;
  Queue(CommandType::STOP, *source, true);
  source->predicted = {};
}

void Mixer::PlayOneShot(SourceId id, std::shared_ptr<const AudioClip> clip, float volumeScale) {
  MainSource* source = Find(id);
  if (!source || !clip) return;
  if (clip->Frequency() != sampleRate_) {
    Log::Warning("Mixer: clip '" + clip->Name() + "' is at " + std::to_string(clip->Frequency()) +
                 " Hz, not the output rate; ignored");
    return;
  }
  Command& command = Queue(CommandType::ONE_SHOT, *source, true);
  command.clip = std::move(clip);
  command.value = Clamped(volumeScale, 0.0f, MAX_ONE_SHOT_SCALE);
  // Only the flag changes: a one-shot does not move the position of the source's own clip.
  source->predicted.playing = true;
}

bool Mixer::IsPlaying(SourceId id) const {
  const MainSource* source = Find(id);
  return source && CurrentStatus(*source).playing;
}

double Mixer::Time(SourceId id) const {
  return static_cast<double>(TimeSamples(id)) / sampleRate_;
}

void Mixer::Time(SourceId id, double seconds) {
  if (!std::isfinite(seconds)) return;
  // The upper bound keeps the product well inside 64 bits; TimeSamples() then clamps to the clip.
  // At 48000 Hz, 1.5 seconds becomes frame 72000.
  TimeSamples(id, std::llround(std::clamp(seconds, 0.0, 1e9) * sampleRate_));
}

std::int64_t Mixer::TimeSamples(SourceId id) const {
  const MainSource* source = Find(id);
  return source ? CurrentStatus(*source).position : 0;
}

void Mixer::TimeSamples(SourceId id, std::int64_t samples) {
  MainSource* source = Find(id);
  if (!source) return;
  // The last valid position is one below the length: in a clip of 48000 frames, a request for
  // 60000 lands on 47999. Without a clip the position is 0.
  const std::int64_t last = source->clip ? source->clip->Samples() - 1 : 0;
  const std::int64_t position = std::clamp<std::int64_t>(samples, 0, last);
  Queue(CommandType::POSITION, *source, true).position = position;
  source->predicted.position = position;
}

void Mixer::GetOutputData(SourceId id, std::span<float> samples, int channel) const {
  // Clearing first means an unknown source or channel reads as silence, and so does the unused
  // front of a long span: with 1500 samples, the first 476 stay zero.
  std::fill(samples.begin(), samples.end(), 0.0f);
  const MainSource* source = Find(id);
  if (!source || channel < 0 || channel > 1) return;
  const auto& history = source->voice->history[static_cast<std::size_t>(channel)];
  const std::size_t count = std::min(samples.size(), OUTPUT_DATA_SAMPLES);
  float* out = samples.data() + (samples.size() - count);
  // A seqlock-style read: copy the newest frames, then check that the writer has not started on
  // frames that share their slots; retry in the rare case it has.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const std::uint64_t end = historyEnd_.load(std::memory_order_acquire);
    // Before `count` frames exist this wraps below zero on purpose. With end 0 and count 1024 the
    // mask picks slots 3072 to 4095, which still hold their initial zeros.
    const std::uint64_t first = end - count;
    for (std::size_t i = 0; i < count; ++i)
      out[i] = history[(first + i) & HISTORY_MASK].load(std::memory_order_relaxed);
    Fence(std::memory_order_acquire);
    // Frame f shares its slot with f + 4096, so the copy is intact while the writer has not gone
    // past first + 4096. For end 10000 and count 1024, the limit is 13072. After eight failed
    // tries the last copy is returned as it is.
    if (historyBusy_.load(std::memory_order_relaxed) <= first + HISTORY_FRAMES) return;
  }
}

void Mixer::Commit() {
  {
    std::lock_guard lock(exchangeMutex_);
    if (inbox_.empty()) {
      inbox_.swap(pending_);
    } else {  // the audio thread has not taken the previous batch yet
      // Appended behind the waiting batch, because Render() requires rising sequence numbers.
      inbox_.insert(inbox_.end(), std::make_move_iterator(pending_.begin()),
                    std::make_move_iterator(pending_.end()));
    }
    // `released_` was emptied by the previous Commit(), so the swap leaves `returned_` empty,
    // which is Render()'s sign that it may hand over more.
    released_.swap(returned_);
  }
  pending_.clear();
  // Clips may be freed here, so this stays outside the lock, where the audio thread cannot be kept
  // waiting by it.
  released_.clear();
  // Pairs with the release store in Render(): once a REMOVE numbered 12 is covered by this value,
  // the voice has left the active list and can be freed.
  const std::uint64_t applied = appliedSeq_.load(std::memory_order_acquire);
  std::erase_if(dying_, [applied](const auto& entry) { return entry.first <= applied; });
}

// --- Audio thread ---

void Mixer::Render(std::span<float> interleaved) {
  {
    std::lock_guard lock(exchangeMutex_);
    // `work_` was cleared after the last batch, so the inbox gets an empty vector back and
    // Commit() can see that its batch was taken.
    work_.swap(inbox_);
    // If the main thread has not collected the previous clips, the graveyard keeps filling until a
    // later Render().
    if (returned_.empty()) returned_.swap(graveyard_);
  }
  if (!work_.empty()) {
    std::uint64_t last = appliedSeq_.load(std::memory_order_relaxed);
    for (Command& command : work_) {
      // Commands come in the order they were queued; an older one would undo a newer one.
      if (!ENGINE_ASSERT(command.seq > last, "the mixer's commands arrive in order")) continue;
      last = command.seq;
      Apply(command);
    }
    // Stored only after the whole batch is applied, since Commit() frees voices on the strength of
    // it.
    appliedSeq_.store(last, std::memory_order_release);
    work_.clear();
  }

  const std::size_t frames = interleaved.size() / 2;
  // A request for 1200 frames is mixed as 512, 512 and 176; the scratch buffers hold no more than
  // one block.
  for (std::size_t done = 0; done < frames; done += BLOCK_FRAMES) {
    MixBlock(interleaved.data() + 2 * done, std::min(BLOCK_FRAMES, frames - done));
  }
  if (interleaved.size() % 2) interleaved.back() = 0.0f;

  for (Voice* voice : active_) {
    voice->statusPlaying.store(voice->Sounding(), std::memory_order_relaxed);
    voice->statusPosition.store(voice->position, std::memory_order_relaxed);
    voice->statusSeq.store(voice->seq, std::memory_order_release);
  }
}

void Mixer::Retire(ClipRef&& clip) {
  if (!clip) return;
  // Compared with the capacity, so that push_back never has to reallocate on this thread.
  if (graveyard_.size() < graveyard_.capacity()) {
    graveyard_.push_back(std::move(clip));
  } else {
    clip.reset();
  }
}

void Mixer::StopVoice(Voice& voice) {
  voice.playing = false;
  voice.position = 0;
  for (std::size_t i = 0; i < voice.oneShotCount; ++i) Retire(std::move(voice.oneShots[i].clip));
  voice.oneShotCount = 0;
}

void Mixer::UpdateGain(Voice& voice) {
  const float target = voice.mute ? 0.0f : voice.volume;
  if (voice.Sounding()) {
    // Going from 1.0 to 0.5 takes 256 steps of about -0.00195, some 5 ms at 48000 Hz. A change in
    // mid-glide starts from the gain reached so far.
    voice.gain.Set(target, RAMP_FRAMES);
  } else {
    voice.gain.Snap(target);
  }
}

void Mixer::Apply(Command& command) {
  Voice* voice = command.voice;
  if (!ENGINE_ASSERT(voice || command.type == CommandType::MASTER, "a source's command names its voice"))
    return;
  if (voice) voice->seq = command.seq;
  switch (command.type) {
    case CommandType::ADD:
      active_.push_back(voice);
      break;
    case CommandType::REMOVE:
      // From here on the audio thread no longer touches the voice, and its status is not published
      // again.
      std::erase(active_, voice);
      break;
    case CommandType::CLIP:
      StopVoice(*voice);
      Retire(std::move(voice->clip));
      voice->clip = std::move(command.clip);
      break;
    case CommandType::VOLUME:
      voice->volume = command.value;
      UpdateGain(*voice);
      break;
    case CommandType::MUTE:
      voice->mute = command.flag;
      UpdateGain(*voice);
      break;
    case CommandType::LOOP:
      voice->loop = command.flag;
      break;
    case CommandType::PLAY:
      if (!voice->clip) break;
      if (voice->playing) voice->position = 0;
      voice->playing = true;
      break;
    case CommandType::STOP:
      StopVoice(*voice);
      break;
    case CommandType::ONE_SHOT: {
      // The first free slot, or, when all are taken, the one with the largest position: every
      // one-shot starts at 0, so that has played longest. Of positions 100, 900 and 400, the one
      // at 900 is replaced.
      std::size_t slot = voice->oneShotCount;
      if (slot == MAX_ONE_SHOTS) {
        slot = static_cast<std::size_t>(
            std::max_element(voice->oneShots.begin(), voice->oneShots.end(),
                             [](const auto& a, const auto& b) { return a.position < b.position; }) -
            voice->oneShots.begin());
        Retire(std::move(voice->oneShots[slot].clip));
      } else {
        ++voice->oneShotCount;
      }
      voice->oneShots[slot] = {std::move(command.clip), 0, command.value};
      break;
    }
    case CommandType::POSITION:
      voice->position =
          voice->clip ? std::clamp<std::int64_t>(command.position, 0, voice->clip->Samples() - 1) : 0;
      break;
    case CommandType::MASTER:
      master_.Set(command.value, RAMP_FRAMES);
      break;
  }
  // A clip left in the command is retired too, so that clearing `work_` drops no reference here.
  // After CLIP and ONE_SHOT it is already null and nothing happens.
  Retire(std::move(command.clip));
}

void Mixer::MixBlock(float* out, std::size_t frames) {
  std::fill_n(mixLeft_.begin(), frames, 0.0f);
  std::fill_n(mixRight_.begin(), frames, 0.0f);
  // Announced before any history slot is written. With the fence here and the one in
  // GetOutputData(), a reader that copied one of the new samples also sees the raised mark and
  // retries.
  historyBusy_.store(historyCursor_ + frames, std::memory_order_relaxed);
  Fence(std::memory_order_release);
  for (Voice* voice : active_) MixVoice(*voice, frames);
  // Moved on only after every voice is mixed, so all of them write this block to the same slots.
  historyCursor_ += frames;
  historyEnd_.store(historyCursor_, std::memory_order_release);

  for (std::size_t i = 0; i < frames; ++i) {
    // Taken once per frame and used for both channels; calling Next() per channel would halve the
    // glide and shift the balance.
    const float gain = master_.Next();
    out[2 * i] = SoftClip(mixLeft_[i] * gain);
    out[2 * i + 1] = SoftClip(mixRight_[i] * gain);
  }
}

void Mixer::MixVoice(Voice& voice, std::size_t frames) {
  const bool sounding = voice.Sounding();
  // A source fading to zero still counts as audible until the glide has landed, so muting does not
  // cut it off.
  const bool audible = sounding && !(voice.gain.Steady() && voice.gain.Current() == 0.0f);
  float* left = voiceLeft_.data();
  float* right = voiceRight_.data();
  if (audible) {
    std::fill_n(left, frames, 0.0f);
    std::fill_n(right, frames, 0.0f);
  }
  if (voice.playing && voice.clip &&
      !PlayClip(*voice.clip, voice.position, voice.loop, 1.0f, audible, left, right, frames)) {
    // Rewound at its end, so the next Play() starts from the beginning.
    voice.playing = false;
    voice.position = 0;
  }
  for (std::size_t i = 0; i < voice.oneShotCount;) {
    Voice::OneShot& shot = voice.oneShots[i];
    if (PlayClip(*shot.clip, shot.position, false, shot.scale, audible, left, right, frames)) {
      ++i;
    } else {
      Retire(std::move(shot.clip));
      // The last one-shot fills the gap and `i` stays put, so it is still played in this block. If
      // slot 0 of three ends, slot 2 moves to 0 and is handled next.
      shot = std::move(voice.oneShots[--voice.oneShotCount]);
    }
  }

  auto& historyLeft = voice.history[0];
  auto& historyRight = voice.history[1];
  if (!audible) {
    // After 4096 zeros, eight full blocks, the whole ring is silent and further writes would
    // change nothing, whatever the cursor does.
    if (voice.silentFrames >= HISTORY_FRAMES) return;
    for (std::size_t i = 0; i < frames; ++i) {
      const std::size_t slot = (historyCursor_ + i) & HISTORY_MASK;
      historyLeft[slot].store(0.0f, std::memory_order_relaxed);
      historyRight[slot].store(0.0f, std::memory_order_relaxed);
    }
    voice.silentFrames += frames;
    return;
  }
  if (voice.gain.Steady()) {
    const float gain = voice.gain.Current();
    for (std::size_t i = 0; i < frames; ++i) {
      left[i] *= gain;
      right[i] *= gain;
    }
  } else {
    for (std::size_t i = 0; i < frames; ++i) {
      const float gain = voice.gain.Next();
      left[i] *= gain;
      right[i] *= gain;
    }
  }
  for (std::size_t i = 0; i < frames; ++i) {
    mixLeft_[i] += left[i];
    mixRight_[i] += right[i];
  }
  // Recorded after the source's own gain and separately from the sum, so neither other sources nor
  // the master volume show up in it.
  for (std::size_t i = 0; i < frames; ++i) {
    const std::size_t slot = (historyCursor_ + i) & HISTORY_MASK;
    historyLeft[slot].store(left[i], std::memory_order_relaxed);
    historyRight[slot].store(right[i], std::memory_order_relaxed);
  }
  // The ring holds sound again, so the next silence has to overwrite all of it.
  voice.silentFrames = 0;
}

}  // namespace engine
