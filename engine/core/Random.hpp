#pragma once
// The game's random source. The generator is PCG32 (XSH-RR output of a 64-bit linear
// congruential state, O'Neill 2014) and every range function below is ours, written with integer
// arithmetic and IEEE-exact float operations only, so that one seed gives the same numbers with
// any compiler and standard library, natively and in the browser.
//
// The runtime holds one instance, seeded from the command line; every random choice of the game
// draws from it or from a stream it derives.
#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0, std::uint64_t stream = 0) { Seed(seed, stream); }

  // Restarts the sequence: the same seed and stream give the same draws from here on.
  void Seed(std::uint64_t seed, std::uint64_t stream = 0);
  std::uint64_t SeedValue() const { return seed_; }

  // 32 uniform bits.
  std::uint32_t Next();
  // Uniform in [0, bound); 0 when bound is 0. Unbiased (rejects the short top of the range).
  std::uint32_t Below(std::uint32_t bound);
  // Uniform integer in [min, max): max exclusive; min when max <= min.
  int IntRange(int min, int max);
  // Uniform float in [min, max]: both ends reachable; the order of the two does not matter.
  float FloatRange(float min, float max);
  // Uniform float in [0, 1], on a grid of 2^24 - 1 steps.
  float Value();

  // An independent generator decided by this one's seed and `key` alone: drawing from either one
  // leaves the other's sequence as it was.
  Random Derive(std::uint64_t key) const;

 private:
  std::uint64_t state_ = 0;
  std::uint64_t increment_ = 1;
  std::uint64_t seed_ = 0;
  std::uint64_t stream_ = 0;
};

}  // namespace engine
