#include "engine/core/Random.hpp"

namespace engine {

namespace {

constexpr std::uint64_t MULTIPLIER = 6364136223846793005ULL;

// SplitMix64's finaliser: spreads nearby seeds and keys over the whole state space.
std::uint64_t Mix(std::uint64_t z) {
  z = (z ^ (z >> 30u)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27u)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31u);
}

}  // namespace

void Random::Seed(std::uint64_t seed, std::uint64_t stream) {
  // The reference seeding: the stream picks the (odd) increment, the seed joins between two steps.
  seed_ = seed;
  stream_ = stream;
  increment_ = (stream << 1u) | 1u;
  state_ = 0;
  Next();
  state_ += seed;
  Next();
}

std::uint32_t Random::Next() {
  std::uint64_t old = state_;
  state_ = old * MULTIPLIER + increment_;
  auto shifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<std::uint32_t>(old >> 59u);
  return (shifted >> rot) | (shifted << ((0u - rot) & 31u));
}

std::uint32_t Random::Below(std::uint32_t bound) {
  if (bound == 0) return 0;
  // 2^32 mod bound: draws under it would make the low results likelier, so they are drawn again.
  std::uint32_t threshold = (0u - bound) % bound;
  for (;;) {
    std::uint32_t r = Next();
    if (r >= threshold) return r % bound;
  }
}

int Random::IntRange(int min, int max) {
  if (max <= min) return min;
  // The span of two ints always fits 32 unsigned bits; the sum wraps back into int's range.
  auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(static_cast<std::int64_t>(min) + Below(span));
}

float Random::Value() {
  // 24 bits fill a float's significand exactly, and the division is correctly rounded everywhere.
  return static_cast<float>(Next() >> 8u) / 16777215.0f;
}

float Random::FloatRange(float min, float max) {
  float lo = min < max ? min : max;
  float hi = min < max ? max : min;
  float v = lo + (hi - lo) * Value();
  // Rounding may step past the top end when the span is not exact.
  return v > hi ? hi : v;
}

Random Random::Derive(std::uint64_t key) const {
  return Random(Mix(seed_ ^ Mix(key + 0x9E3779B97F4A7C15ULL)), Mix(stream_ + key));
}

}  // namespace engine
