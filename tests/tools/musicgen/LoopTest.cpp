#include <gtest/gtest.h>

#include <cmath>

#include "tools/musicgen/FeedbackDelay.hpp"
#include "tools/musicgen/Loop.hpp"
#include "tools/musicgen/Reverb.hpp"
#include "tools/musicgen/SongRenderer.hpp"

namespace musicgen {
namespace {

TEST(Loop, SoundsLongerThanTheLoopFoldOntoIt) {
  Samples loop(4, 0.0);
  Loop::AddWrapped(loop, -1, {1, 2, 3, 4, 5, 6}, 1.0);
  EXPECT_EQ(loop, (Samples{8, 3, 4, 6}));
  Loop::AddWrapped(loop, 9, {1}, 0.5);
  EXPECT_EQ(loop, (Samples{8, 3.5, 4, 6}));
}

// The steady state of an effect must be what an endless repetition of the loop produces: the
// tail from the end of each pass continues at the start of the next, so the seam is inaudible.
TEST(Loop, SteadyStateIsTheEndlessRepetition) {
  Samples loop(20000, 0.0);
  loop[0] = 1.0;
  loop[7000] = -0.6;
  loop[19990] = 0.8;  // rings across the seam
  Reverb steady(0.8, 0.3, 0.02);
  const Samples wet = Loop::SteadyState(loop, [&](double x) { return steady.Process(x); });

  Reverb endless(0.8, 0.3, 0.02);
  Samples last(loop.size());
  for (int pass = 0; pass < 16; ++pass) {
    for (std::size_t i = 0; i < loop.size(); ++i) last[i] = endless.Process(loop[i]);
  }
  double worst = 0.0, level = 0.0;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    worst = std::max(worst, std::fabs(wet[i] - last[i]));
    level = std::max(level, std::fabs(last[i]));
  }
  EXPECT_GT(level, 1e-3);
  EXPECT_LT(worst, 1e-7);
  // The seam is as smooth as any neighbouring pair of samples.
  double jump = 0.0;
  for (std::size_t i = 1; i < wet.size(); ++i) jump = std::max(jump, std::fabs(wet[i] - wet[i - 1]));
  EXPECT_LE(std::fabs(wet.front() - wet.back()), jump);
}

TEST(Loop, EchoesWrapAroundTheSeam) {
  // One click just before the end: its echoes must come back at the start of the loop.
  Samples loop(1000, 0.0);
  loop[900] = 1.0;
  FeedbackDelay echo(200.0 / SAMPLE_RATE, 0.5, 20000.0);
  const Samples wet = Loop::SteadyState(loop, [&](double x) { return echo.Process(x); });
  double early = 0.0;
  for (std::size_t i = 95; i < 110; ++i) early = std::max(early, std::fabs(wet[i]));
  EXPECT_GT(early, 0.2);
}

TEST(Balance, EveryCombinationOfLayersStaysUnderTheLimit) {
  // Two layers that cancel in the full mix still peak on their own.
  EXPECT_DOUBLE_EQ(SongRenderer::WorstPeak({{0.5, -0.5}, {-0.5, 0.5}}), 0.5);

  std::vector<Samples> layers(4, Samples(64));
  for (std::size_t k = 0; k < layers.size(); ++k) {
    for (std::size_t i = 0; i < 64; ++i) layers[k][i] = std::sin(0.37 * static_cast<double>(i * (k + 1) + k));
  }
  SongRenderer::Balance(layers, -3.0, -1.0);
  double worst = 0.0;
  for (unsigned subset = 1; subset < 16; ++subset) {
    for (std::size_t i = 0; i < 64; ++i) {
      double sum = 0.0;
      for (std::size_t k = 0; k < layers.size(); ++k) {
        if (subset & (1u << k)) sum += layers[k][i];
      }
      worst = std::max(worst, std::fabs(sum));
    }
  }
  EXPECT_LE(worst, DbToGain(-1.0) + 1e-12);
  EXPECT_GT(worst, DbToGain(-1.0) - 1e-9);
}

}  // namespace
}  // namespace musicgen
