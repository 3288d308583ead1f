/*
 * Each draw steps a 64-bit state by a fixed odd constant and scrambles the result, so the seed
 * alone fixes the sequence; derived seeds pass once through the same scrambler.
 */
#include "tools/musicgen/Random.hpp"

namespace musicgen {

Random Random::Derive(std::uint64_t seed, std::uint64_t a, std::uint64_t b) {
  Random mixer(seed ^ (a * 0xD1B54A32D192ED03ull) ^ (b * 0x8CB92BA72F3D8DD7ull));
  return Random(mixer.NextBits());
}

std::uint64_t Random::NextBits() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

double Random::Uniform() {
  // Keeps the top 53 bits, which a double holds exactly, so the result can't round up to 1.
  return static_cast<double>(NextBits() >> 11) * 0x1.0p-53;
}

}  // namespace musicgen
