#include "engine/audio/Mixer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

#include "engine/audio/NullAudioSink.hpp"
#include "engine/core/Log.hpp"

namespace engine {
namespace {

constexpr int RATE = 48000;

std::shared_ptr<const AudioClip> Constant(float value, int frames) {
  return AudioClip::FromSamples("dc", std::vector<float>(static_cast<std::size_t>(frames), value), 1, RATE,
                                RATE);
}

// A stereo sine with the right channel inverted, `periods` whole periods long.
std::shared_ptr<const AudioClip> Tone(double frequency, int periods, float amplitude, int rate = RATE) {
  const auto frames = static_cast<int>(std::lround(periods * rate / frequency));
  std::vector<float> samples;
  for (int i = 0; i < frames; ++i) {
    const auto s = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * frequency * i / rate));
    samples.push_back(s);
    samples.push_back(-s);
  }
  return AudioClip::FromSamples("tone", samples, 2, rate, RATE);
}

double Ideal(double frequency, float amplitude, std::int64_t frame) {
  return amplitude * std::sin(2 * std::numbers::pi * frequency * static_cast<double>(frame) / RATE);
}

struct Rig {
  Mixer mixer{RATE};
  NullAudioSink sink{mixer};
  Rig() { sink.Record(true); }

  // One frame: commit what was queued, then let `frames` frames of audio pass.
  const std::vector<float>& Frame(std::int64_t frames) {
    mixer.Commit();
    sink.ClearRecorded();
    sink.Advance(static_cast<double>(frames) / RATE);
    return sink.Recorded();
  }
  std::vector<float> OutputData(SourceId id, int channel) const {
    std::vector<float> data(Mixer::OUTPUT_DATA_SAMPLES);
    mixer.GetOutputData(id, data, channel);
    return data;
  }
};

TEST(Mixer, OneShotsStartedInOneFrameStartTogetherAndPlayInFull) {
  for (bool sameSource : {true, false}) {
    SCOPED_TRACE(sameSource ? "same source" : "two sources");
    Rig rig;
    const SourceId a = rig.mixer.CreateSource();
    const SourceId b = sameSource ? a : rig.mixer.CreateSource();
    rig.Frame(333);  // start away from a block boundary
    rig.mixer.PlayOneShot(a, Constant(0.1f, 300));
    rig.mixer.PlayOneShot(b, Constant(0.2f, 700), 0.5f);
    const std::vector<float>& out = rig.Frame(1000);
    for (std::size_t i = 0; i < 1000; ++i) {
      const float expected = (i < 300 ? 0.1f : 0.0f) + (i < 700 ? 0.1f : 0.0f);
      ASSERT_FLOAT_EQ(out[2 * i], expected) << i;
      ASSERT_FLOAT_EQ(out[2 * i + 1], expected) << i;
    }
    EXPECT_FALSE(rig.mixer.IsPlaying(a));
    // The source's output data holds the last 1024 samples: the overlap, the tail and the silence.
    const std::vector<float> data = rig.OutputData(a, 1);
    EXPECT_FLOAT_EQ(data[24], sameSource ? 0.2f : 0.1f);
    EXPECT_FLOAT_EQ(data[24 + 300], sameSource ? 0.1f : 0.0f);
    EXPECT_FLOAT_EQ(data[24 + 700], 0.0f);
  }
}

TEST(Mixer, PlaysAKnownToneAtItsVolumeAndKeepsItsOutputData) {
  Rig rig;
  const SourceId id = rig.mixer.CreateSource();
  rig.mixer.Clip(id, Tone(1000, 10, 0.8f));
  rig.mixer.Loop(id, true);
  rig.mixer.Volume(id, 0.5f);
  rig.mixer.Play(id);
  const std::vector<float> out = rig.Frame(2000);
  for (std::int64_t i = 0; i < 2000; ++i) {
    ASSERT_NEAR(out[static_cast<std::size_t>(2 * i)], Ideal(1000, 0.4f, i), 1e-6) << i;
    ASSERT_NEAR(out[static_cast<std::size_t>(2 * i + 1)], -Ideal(1000, 0.4f, i), 1e-6) << i;
  }
  const std::vector<float> left = rig.OutputData(id, 0);
  const std::vector<float> right = rig.OutputData(id, 1);
  for (std::size_t k = 0; k < Mixer::OUTPUT_DATA_SAMPLES; ++k) {
    ASSERT_NEAR(left[k], Ideal(1000, 0.4f, static_cast<std::int64_t>(2000 - 1024 + k)), 1e-6) << k;
    ASSERT_NEAR(right[k], -left[k], 1e-7) << k;
  }
  // The master volume scales the mix but not the source's own output data.
  rig.mixer.MasterVolume(0.5f);
  const std::vector<float> quieter = rig.Frame(2000);
  for (std::int64_t i = Mixer::RAMP_FRAMES; i < 2000; ++i) {
    ASSERT_NEAR(quieter[static_cast<std::size_t>(2 * i)], Ideal(1000, 0.2f, 2000 + i), 1e-6) << i;
  }
  const std::vector<float> after = rig.OutputData(id, 0);
  EXPECT_NEAR(*std::max_element(after.begin(), after.end()), 0.4f, 1e-4);
}

TEST(Mixer, AMutedSourceIsSilentButKeepsTime) {
  Rig rig;
  const SourceId id = rig.mixer.CreateSource();
  rig.mixer.Clip(id, Tone(1000, 100, 0.5f));
  rig.mixer.Mute(id, true);
  rig.mixer.Play(id);
  for (float s : rig.Frame(2400)) ASSERT_EQ(s, 0.0f);
  for (float s : rig.OutputData(id, 0)) ASSERT_EQ(s, 0.0f);
  EXPECT_TRUE(rig.mixer.IsPlaying(id));
  EXPECT_EQ(rig.mixer.TimeSamples(id), 2400);
  // Unmuted, it fades in within a few milliseconds and is heard where the clip has got to.
  rig.mixer.Mute(id, false);
  const std::vector<float> out = rig.Frame(1000);
  EXPECT_LT(std::abs(out[0]), 0.01f);
  for (std::int64_t i = Mixer::RAMP_FRAMES; i < 1000; ++i) {
    ASSERT_NEAR(out[static_cast<std::size_t>(2 * i)], Ideal(1000, 0.5f, 2400 + i), 1e-6) << i;
  }
}

TEST(Mixer, LoopsAResampledClipWithoutASeam) {
  // 0.1 s of a 500 Hz tone made at 44.1 kHz (4410 frames) becomes 4800 frames at 48 kHz.
  Rig rig;
  const auto clip = Tone(500, 50, 0.7f, 44100);
  ASSERT_EQ(clip->Samples(), 4800);
  const SourceId id = rig.mixer.CreateSource();
  rig.mixer.Clip(id, clip);
  rig.mixer.Loop(id, true);
  rig.mixer.Play(id);
  const std::vector<float> out = rig.Frame(3 * 4800 + 100);
  double worst = 0;
  for (std::int64_t i = 0; i < 3 * 4800 + 100; ++i) {
    worst = std::max(worst, std::abs(out[static_cast<std::size_t>(2 * i)] - Ideal(500, 0.7f, i)));
  }
  EXPECT_LT(worst, 1e-4);
  EXPECT_EQ(rig.mixer.TimeSamples(id), 100);
}

TEST(Mixer, ReportsPlayingAndPositionThroughPlayStopAndTheEnd) {
  Rig rig;
  const auto clip = Constant(0.25f, 4800);
  const SourceId id = rig.mixer.CreateSource();
  rig.mixer.Clip(id, clip);
  rig.mixer.Play(id);
  EXPECT_TRUE(rig.mixer.IsPlaying(id));  // at once, before the audio thread has seen it
  EXPECT_EQ(rig.mixer.TimeSamples(id), 0);
  rig.Frame(2400);
  EXPECT_EQ(rig.mixer.TimeSamples(id), 2400);
  EXPECT_DOUBLE_EQ(rig.mixer.Time(id), 0.05);

  // Not looping: it ends after 4800 frames, rewound, and is silent from there.
  const std::vector<float> tail = rig.Frame(3000);
  EXPECT_FLOAT_EQ(tail[2 * 2399], 0.25f);
  EXPECT_EQ(tail[2 * 2400], 0.0f);
  EXPECT_FALSE(rig.mixer.IsPlaying(id));
  EXPECT_EQ(rig.mixer.TimeSamples(id), 0);

  // Looping, the position wraps.
  rig.mixer.Loop(id, true);
  rig.mixer.Play(id);
  rig.Frame(4800 + 1200);
  EXPECT_TRUE(rig.mixer.IsPlaying(id));
  EXPECT_EQ(rig.mixer.TimeSamples(id), 1200);

  // Play while playing restarts; Stop silences and rewinds at once.
  rig.mixer.Play(id);
  EXPECT_EQ(rig.mixer.TimeSamples(id), 0);
  rig.Frame(100);
  EXPECT_EQ(rig.mixer.TimeSamples(id), 100);
  rig.mixer.Stop(id);
  EXPECT_FALSE(rig.mixer.IsPlaying(id));
  EXPECT_EQ(rig.mixer.TimeSamples(id), 0);
  for (float s : rig.Frame(600)) ASSERT_EQ(s, 0.0f);

  // A position set while stopped is where Play starts; setting it clamps into the clip.
  rig.mixer.Time(id, 0.075);
  EXPECT_EQ(rig.mixer.TimeSamples(id), 3600);
  rig.mixer.Play(id);
  rig.Frame(100);
  EXPECT_EQ(rig.mixer.TimeSamples(id), 3700);
  rig.mixer.TimeSamples(id, 1 << 20);
  EXPECT_EQ(rig.mixer.TimeSamples(id), 4799);
}

TEST(Mixer, AppliesCommandsOnlyAtTheFrameBoundary) {
  Rig rig;
  const SourceId id = rig.mixer.CreateSource();
  rig.mixer.Clip(id, Constant(0.5f, 1000));
  rig.mixer.Commit();
  rig.mixer.Play(id);
  rig.sink.Advance(0.01);  // the frame is not over: nothing committed yet
  for (float s : rig.sink.Recorded()) ASSERT_EQ(s, 0.0f);
  const std::vector<float>& out = rig.Frame(10);
  EXPECT_FLOAT_EQ(out[0], 0.5f);  // starts on the first sample after the boundary
}

TEST(Mixer, KeepsALoudMixWithinFullScale) {
  Rig rig;
  for (float level : {0.9f, -0.9f}) {
    for (int i = 0; i < 8; ++i) {
      const SourceId id = rig.mixer.CreateSource();
      rig.mixer.PlayOneShot(id, Constant(level, 100));
    }
    const std::vector<float> out = rig.Frame(100);
    for (float s : out) {
      ASSERT_LT(std::abs(s), 1.0f);
      ASSERT_GT(std::abs(s), Mixer::SOFT_CLIP_KNEE);
      ASSERT_EQ(std::signbit(s), std::signbit(level));
    }
  }
}

TEST(Mixer, IgnoresUnknownSourcesAndLimitsTheirNumber) {
  LogCapture log;
  Rig rig;
  std::vector<SourceId> ids;
  for (std::size_t i = 0; i < Mixer::MAX_SOURCES; ++i) ids.push_back(rig.mixer.CreateSource());
  EXPECT_EQ(rig.mixer.CreateSource(), SourceId::NONE);
  EXPECT_TRUE(log.Contains("no more than"));
  rig.mixer.DestroySource(ids[0]);
  const SourceId again = rig.mixer.CreateSource();
  EXPECT_NE(again, SourceId::NONE);
  EXPECT_NE(again, ids[0]);

  const auto foreign = AudioClip::FromSamples("slow", std::vector<float>(100, 0.5f), 1, 22050, 22050);
  rig.mixer.Clip(again, foreign);  // not at the output rate
  EXPECT_EQ(rig.mixer.Clip(again), nullptr);
  EXPECT_TRUE(log.Contains("'slow'"));

  rig.mixer.Play(ids[0]);
  rig.mixer.PlayOneShot(ids[0], Constant(0.5f, 10));
  EXPECT_FALSE(rig.mixer.IsPlaying(ids[0]));
  EXPECT_FALSE(rig.mixer.HasSource(ids[0]));
  for (float s : rig.OutputData(ids[0], 0)) EXPECT_EQ(s, 0.0f);
  for (float s : rig.Frame(100)) ASSERT_EQ(s, 0.0f);
}

// The main thread drives sources while another thread renders, as with the audio device. The
// sanitizers catch races and use after free; the clip's use count shows every reference the
// audio thread held was handed back and released.
TEST(Mixer, SharesSourcesSafelyWithARenderingThread) {
  Mixer mixer(RATE);
  const auto clip = Constant(0.125f, 300);
  std::atomic<bool> running{true};
  std::thread audio([&] {
    std::array<float, 2 * 256> buffer{};
    while (running.load()) {
      mixer.Render(buffer);
      std::this_thread::yield();
    }
  });
  std::vector<SourceId> live;
  std::vector<float> data(Mixer::OUTPUT_DATA_SAMPLES);
  for (int frame = 0; frame < 400; ++frame) {
    const SourceId id = mixer.CreateSource();
    live.push_back(id);
    mixer.Clip(id, clip);
    mixer.Loop(id, frame % 2 == 0);
    mixer.Play(id);
    mixer.PlayOneShot(id, clip, 0.5f);
    mixer.Volume(live[static_cast<std::size_t>(frame) % live.size()], 0.5f);
    mixer.GetOutputData(live.front(), data, frame % 2);
    (void)mixer.IsPlaying(live.front());
    if (live.size() > 20) {
      mixer.DestroySource(live.front());
      live.erase(live.begin());
    }
    mixer.Commit();
    if (frame % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  for (SourceId id : live) mixer.DestroySource(id);
  mixer.Commit();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  running = false;
  audio.join();
  // Two more boundaries around one buffer hand back whatever the audio thread still held.
  mixer.Commit();
  std::array<float, 2 * 64> buffer{};
  mixer.Render(buffer);
  mixer.Commit();
  EXPECT_EQ(clip.use_count(), 1);
}

TEST(NullAudioSink, MixesExactlyTheFramesOfTheElapsedTime) {
  struct Case {
    int rate;
    double dt;
    int steps;
  };
  for (const Case& c : {Case{48000, 1.0 / 60, 600}, Case{44100, 1.0 / 60, 600}, Case{48000, 0.007, 1000},
                        Case{22050, 1.0 / 30, 91}}) {
    SCOPED_TRACE(c.rate);
    Mixer mixer(c.rate);
    NullAudioSink sink(mixer);
    std::int64_t previous = 0;
    for (int i = 0; i < c.steps; ++i) {
      sink.Advance(c.dt);
      const std::int64_t step = sink.MixedFrames() - previous;
      ASSERT_LE(std::abs(static_cast<double>(step) - c.dt * c.rate), 1.0) << i;
      previous = sink.MixedFrames();
    }
    EXPECT_EQ(sink.MixedFrames(), std::llround(c.steps * c.dt * c.rate));
    sink.Paused(true);
    sink.Advance(1.0);
    EXPECT_EQ(sink.MixedFrames(), previous);
  }
}

}  // namespace
}  // namespace engine
