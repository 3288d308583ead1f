// The mixer's cost on the audio thread, as a share of one core: the time to mix one second of
// output divided by one second. The scene is a busy level: 10 looping stereo music layers made at
// 44.1 kHz (converted to 48 kHz when loaded) and 16 one-shots sounding at once, rendered in
// device-sized buffers with a frame boundary every 1/60 s. The floor next to it is the least work any
// mixer must do for the same voices: add their samples into a stereo buffer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

#include "engine/audio/Mixer.hpp"

namespace {

constexpr int RATE = 48000;
constexpr int SOURCE_RATE = 44100;
constexpr int TRACKS = 10;
constexpr int ONE_SHOTS = 16;
constexpr int ONE_SHOT_SOURCES = 4;
constexpr std::size_t DEVICE_FRAMES = 512;
constexpr int FRAME_RATE = 60;

using Clock = std::chrono::steady_clock;

// Each iteration handles one second of audio, so the time per iteration is the share of one core.
void ReportCoreShare(benchmark::State& state, Clock::time_point start) {
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  state.counters["core_percent"] = 100.0 * seconds / static_cast<double>(state.iterations());
}

std::vector<float> Chord(int frames, int channels, int rate, double root) {
  std::vector<float> samples;
  samples.reserve(static_cast<std::size_t>(frames * channels));
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    for (int c = 0; c < channels; ++c) {
      const double s = std::sin(2 * std::numbers::pi * root * (1 + 0.01 * c) * t) +
                       0.5 * std::sin(2 * std::numbers::pi * root * 1.5 * t) +
                       0.25 * std::sin(2 * std::numbers::pi * root * 2 * t);
      samples.push_back(static_cast<float>(0.2 * s));
    }
  }
  return samples;
}

std::vector<std::shared_ptr<const engine::AudioClip>> Tracks() {
  std::vector<std::shared_ptr<const engine::AudioClip>> clips;
  for (int t = 0; t < TRACKS; ++t) {
    // Two bars at 120 beats per minute: four seconds.
    clips.push_back(engine::AudioClip::FromSamples(
        "layer", Chord(4 * SOURCE_RATE, 2, SOURCE_RATE, 110.0 * (t + 1)), 2, SOURCE_RATE, RATE));
  }
  return clips;
}

// One second of a busy mix per iteration.
void BM_MixerBusyLevel(benchmark::State& state) {
  engine::Mixer mixer(RATE);
  const auto tracks = Tracks();
  for (const auto& clip : tracks) {
    const engine::SourceId id = mixer.CreateSource();
    mixer.Clip(id, clip);
    mixer.Loop(id, true);
    mixer.Volume(id, 0.3f);
    mixer.Play(id);
  }
  // Each one-shot lasts exactly the second an iteration mixes, so 16 sound at every moment.
  const auto shot = engine::AudioClip::FromSamples("shot", Chord(RATE, 1, RATE, 660.0), 1, RATE, RATE);
  std::vector<engine::SourceId> shooters;
  for (int s = 0; s < ONE_SHOT_SOURCES; ++s) shooters.push_back(mixer.CreateSource());
  std::vector<float> buffer(2 * DEVICE_FRAMES);
  std::vector<float> spectrum(engine::Mixer::OUTPUT_DATA_SAMPLES);
  const auto began = Clock::now();
  for (auto _ : state) {
    for (int k = 0; k < ONE_SHOTS; ++k)
      mixer.PlayOneShot(shooters[static_cast<std::size_t>(k % ONE_SHOT_SOURCES)], shot, 0.2f);
    mixer.Commit();
    std::size_t mixed = 0;
    std::size_t nextFrameBoundary = RATE / FRAME_RATE;
    while (mixed < RATE) {
      const std::size_t frames = std::min(DEVICE_FRAMES, RATE - mixed);
      mixer.Render(std::span<float>(buffer).first(2 * frames));
      benchmark::DoNotOptimize(buffer.data());
      mixed += frames;
      if (mixed >= nextFrameBoundary) {
        mixer.Commit();
        nextFrameBoundary += RATE / FRAME_RATE;
      }
    }
  }
  mixer.GetOutputData(shooters[0], spectrum, 0);
  benchmark::DoNotOptimize(spectrum.data());
  ReportCoreShare(state, began);
}
BENCHMARK(BM_MixerBusyLevel)->Unit(benchmark::kMillisecond);

// The floor: the same 26 voices summed straight from memory into a stereo buffer.
void BM_SumFloor(benchmark::State& state) {
  const auto tracks = Tracks();
  const auto shot = engine::AudioClip::FromSamples("shot", Chord(RATE, 1, RATE, 660.0), 1, RATE, RATE);
  std::vector<float> left(DEVICE_FRAMES);
  std::vector<float> right(DEVICE_FRAMES);
  const auto began = Clock::now();
  for (auto _ : state) {
    for (std::size_t start = 0; start < RATE; start += DEVICE_FRAMES) {
      const std::size_t frames = std::min<std::size_t>(DEVICE_FRAMES, RATE - start);
      std::fill(left.begin(), left.end(), 0.0f);
      std::fill(right.begin(), right.end(), 0.0f);
      for (const auto& clip : tracks) {
        const float* src = clip->Float().data() + 2 * start;
        for (std::size_t i = 0; i < frames; ++i) {
          left[i] += src[2 * i];
          right[i] += src[2 * i + 1];
        }
      }
      for (int k = 0; k < ONE_SHOTS; ++k) {
        const float* src = shot->Float().data() + start;
        for (std::size_t i = 0; i < frames; ++i) {
          left[i] += src[i];
          right[i] += src[i];
        }
      }
      benchmark::DoNotOptimize(left.data());
      benchmark::DoNotOptimize(right.data());
    }
  }
  ReportCoreShare(state, began);
}
BENCHMARK(BM_SumFloor)->Unit(benchmark::kMillisecond);

// Load-time conversion of one second of stereo from 44.1 kHz to 48 kHz.
void BM_ResampleOneSecondAtLoad(benchmark::State& state) {
  const std::vector<float> samples = Chord(SOURCE_RATE, 2, SOURCE_RATE, 220.0);
  const auto began = Clock::now();
  for (auto _ : state) {
    auto clip = engine::AudioClip::FromSamples("layer", samples, 2, SOURCE_RATE, RATE);
    benchmark::DoNotOptimize(clip.get());
  }
  ReportCoreShare(state, began);
}
BENCHMARK(BM_ResampleOneSecondAtLoad)->Unit(benchmark::kMillisecond);

}  // namespace
