#include "engine/audio/AudioSink.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/audio/DeferredAudioSink.hpp"
#include "engine/audio/Mixer.hpp"
#include "engine/core/Log.hpp"

namespace engine {
namespace {

// A quiet tone looping on a new source, committed to the mixer.
SourceId PlayHum(Mixer& mixer) {
  const SourceId id = mixer.CreateSource();
  mixer.Clip(id, AudioClip::FromSamples("hum", std::vector<float>(4800, 0.1f), 1, 48000, 48000));
  mixer.Loop(id, true);
  mixer.Play(id);
  mixer.Commit();
  return id;
}

TEST(AudioSink, FallsBackToTheNullSinkWithoutADevice) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  LogCapture log;
  Mixer mixer;
  auto sink = AudioSink::Open(mixer, AudioSinkKind::DEVICE);
  ASSERT_NE(sink, nullptr);
  EXPECT_FALSE(sink->IsDevice());
  EXPECT_EQ(log.Texts(LogLevel::WARNING).size(), 1u);
  EXPECT_TRUE(log.Contains("cannot open the audio device"));
}

// Without a device the helper thread's attempt fails; the null sink then mixes on the frame clock,
// in the pause state asked for while the device was still being opened.
TEST(AudioSink, TheDeferredSinkFallsBackToMixingOnTheFrameClockAndKeepsThePause) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  LogCapture log;
  Mixer mixer;
  DeferredAudioSink sink(mixer);
  sink.Paused(true);
  const SourceId id = PlayHum(mixer);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!sink.Settled() && std::chrono::steady_clock::now() < deadline) {
    sink.Advance(0.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(sink.Settled());
  EXPECT_FALSE(sink.IsDevice());
  EXPECT_TRUE(log.Contains("cannot open the audio device"));
  sink.Advance(0.05);
  EXPECT_EQ(mixer.TimeSamples(id), 0);
  sink.Paused(false);
  sink.Advance(0.05);
  EXPECT_EQ(mixer.TimeSamples(id), 2400);
}

// SDL's disk driver stands in for a sound card: its thread calls the device callback, which must
// pull frames from the mixer (the source's position advances without any Advance call).
TEST(AudioSink, TheDeviceSinkPullsFromTheMixer) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("scrapbeat-audio-sink-test-" + std::to_string(::getpid()) + ".raw");
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  Mixer mixer;
  auto sink = AudioSink::Open(mixer, AudioSinkKind::DEVICE);
  if (!sink->IsDevice()) GTEST_SKIP() << "SDL has no disk audio driver here";
  const SourceId id = PlayHum(mixer);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (mixer.TimeSamples(id) == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_GT(mixer.TimeSamples(id), 0);
  sink.reset();
  EXPECT_GT(std::filesystem::file_size(file), 0u);
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace engine
