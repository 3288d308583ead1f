#pragma once
// A small deterministic generator (SplitMix64): every run draws the same noise, so regenerating
// the sounds gives byte-identical files.
#include <cstdint>

namespace musicgen {

class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  // A generator for one sub-stream (a layer, a voice, a note) derived from a parent seed.
  static Random Derive(std::uint64_t seed, std::uint64_t a, std::uint64_t b = 0);

  std::uint64_t NextBits();
  // Uniform in [0, 1).
  double Uniform();
  // Uniform in [-1, 1).
  double Bipolar() { return 2.0 * Uniform() - 1.0; }

 private:
  std::uint64_t state_;
};

}  // namespace musicgen
