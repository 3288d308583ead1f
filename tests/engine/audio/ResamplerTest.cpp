#include "engine/audio/Resampler.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace engine {
namespace {

constexpr double PHASE = 1.0;

// `periods` whole periods of a sine over `frames` frames, interleaved over `channels` (the second
// channel inverted, so a channel mix-up shows). The phase offset puts a steep edge at the wrap.
std::vector<float> Sine(int frames, double periods, int channels, float amplitude) {
  std::vector<float> out;
  for (int i = 0; i < frames; ++i) {
    const auto s =
        static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * periods * i / frames + PHASE));
    out.push_back(s);
    if (channels == 2) out.push_back(-s);
  }
  return out;
}

// A looped clip stays one seamless period after conversion: every output frame, the ones next to
// the wrap included, matches the ideal sine at the new length. The second case has a length that
// does not scale to a whole number of frames, so the period is stretched by a fraction of a frame.
TEST(Resampler, KeepsAPeriodicSignalSeamless) {
  struct Case {
    int frames;
    double periods;
    int from;
    int to;
    int channels;
  };
  for (const Case& c :
       {Case{4410, 50, 44100, 48000, 2}, Case{1001, 7, 44100, 48000, 1}, Case{4800, 31, 48000, 44100, 1}}) {
    SCOPED_TRACE(c.frames);
    const std::vector<float> out =
        ResamplePeriodic(Sine(c.frames, c.periods, c.channels, 0.8f), c.channels, c.from, c.to);
    const std::int64_t frames = ResampledFrames(c.frames, c.from, c.to);
    EXPECT_EQ(frames, std::llround(static_cast<double>(c.frames) * c.to / c.from));
    ASSERT_EQ(out.size(), static_cast<std::size_t>(frames * c.channels));
    double worst = 0;
    for (std::int64_t j = 0; j < frames; ++j) {
      const double ideal = 0.8 * std::sin(2 * std::numbers::pi * c.periods * static_cast<double>(j) /
                                              static_cast<double>(frames) +
                                          PHASE);
      worst = std::max(worst, std::abs(out[static_cast<std::size_t>(j * c.channels)] - ideal));
      if (c.channels == 2)
        worst = std::max(worst, std::abs(out[static_cast<std::size_t>(j * 2 + 1)] + ideal));
    }
    EXPECT_LT(worst, 1e-4);
  }
}

TEST(Resampler, RemovesWhatTheLowerRateCannotCarry) {
  // 30 kHz at 96 kHz would fold to 18 kHz at 48 kHz; a 5 kHz tone next to it must pass unchanged.
  constexpr int FRAMES = 9600;
  std::vector<float> in(FRAMES);
  for (int i = 0; i < FRAMES; ++i) {
    in[static_cast<std::size_t>(i)] =
        static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 30000 * i / 96000) +
                           0.25 * std::sin(2 * std::numbers::pi * 5000 * i / 96000));
  }
  const std::vector<float> out = ResamplePeriodic(in, 1, 96000, 48000);
  ASSERT_EQ(out.size(), FRAMES / 2u);
  double worst = 0;
  for (std::size_t j = 0; j < out.size(); ++j) {
    worst = std::max(worst, std::abs(out[j] - 0.25 * std::sin(2 * std::numbers::pi * 5000 *
                                                              static_cast<double>(j) / 48000)));
  }
  EXPECT_LT(worst, 1e-3);
}

TEST(Resampler, EqualRatesCopyExactly) {
  const std::vector<float> in = {0.1f, -0.2f, 0.3f, 0.4f, 0.5f, -0.6f};
  EXPECT_EQ(ResamplePeriodic(in, 2, 44100, 44100), in);
  EXPECT_EQ(ResampledFrames(3, 44100, 44100), 3);
}

}  // namespace
}  // namespace engine
