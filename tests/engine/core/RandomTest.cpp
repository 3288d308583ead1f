#include "engine/core/Random.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace engine {
namespace {

// The published output of the generator's reference demo for seed 42, stream 54: six raw draws,
// 65 coin flips (bounded by 2) and 33 dice rolls (bounded by 6, plus one).
TEST(RandomTest, ReproducesTheGeneratorsReferenceOutput) {
  Random random(42, 54);
  const std::uint32_t raw[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
  for (std::uint32_t expected : raw) EXPECT_EQ(random.Next(), expected);
  std::string coins;
  for (int i = 0; i < 65; ++i) coins += random.Below(2) ? 'H' : 'T';
  EXPECT_EQ(coins, "HHTTTHTHHHTHTTTHHHHHTTTHHHTHTHTHTTHTTTHHHHHHTTTTHHTTTTTHTTTTTTTHT");
  std::string rolls;
  for (int i = 0; i < 33; ++i) rolls += std::to_string(random.Below(6) + 1) + (i < 32 ? " " : "");
  EXPECT_EQ(rolls, "3 4 1 1 2 2 3 2 4 3 2 4 3 3 5 2 3 1 3 1 5 1 4 1 5 6 4 6 6 2 6 3 3");
}

// Golden draws of the range functions, reproduced by an independent implementation of the same
// definitions: whatever the compiler or standard library, one seed gives these numbers.
TEST(RandomTest, RangesGiveTheSameNumbersForASeedEverywhere) {
  struct Case {
    std::uint64_t seed;
    std::vector<int> grade;       // IntRange(0, 3)
    std::vector<int> signedInts;  // IntRange(-5, 5)
    std::vector<float> floats;    // FloatRange(-1, 1)
  };
  const Case cases[] = {
      {1,
       {1, 1, 0, 0, 1, 0, 2, 1, 2, 2},
       {2, -2, -4, -1, 3, -1, -1, -5},
       {0x1.88e4c4p-1f, -0x1.fbbb44p-1f, 0x1.4d4278p-1f, -0x1.d1b344p-1f}},
      {2,
       {2, 2, 2, 2, 0, 2, 0, 2, 1, 1},
       {2, 3, 4, -2, 4, -1, -5, -2},
       {-0x1.c28854p-1f, 0x1.49ef3p-1f, -0x1.0ea44p-6f, -0x1.d9a188p-3f}},
      {2026,
       {0, 1, 2, 0, 2, 2, 0, 1, 1, 0},
       {3, -2, -2, -3, 2, -2, -1, -2},
       {0x1.de3a2p-2f, 0x1.a7d03cp-1f, -0x1.5f5d4cp-1f, -0x1.f739f8p-3f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    Random random(c.seed);
    for (int expected : c.grade) EXPECT_EQ(random.IntRange(0, 3), expected);
    random.Seed(c.seed);
    for (int expected : c.signedInts) EXPECT_EQ(random.IntRange(-5, 5), expected);
    random.Seed(c.seed);
    for (float expected : c.floats) EXPECT_EQ(random.FloatRange(-1.0f, 1.0f), expected);
  }
}

TEST(RandomTest, RangeEdges) {
  Random random(7);
  EXPECT_EQ(random.IntRange(5, 5), 5);
  EXPECT_EQ(random.IntRange(5, 4), 5);
  EXPECT_EQ(random.Below(0), 0u);
  EXPECT_EQ(random.FloatRange(2.5f, 2.5f), 2.5f);
  bool sawMin = false, sawMax = false;
  for (int i = 0; i < 20000; ++i) {
    int wide = random.IntRange(INT_MIN, INT_MAX);  // the whole span, without overflow
    EXPECT_LT(wide, INT_MAX);
    int small = random.IntRange(-2, 1);
    EXPECT_GE(small, -2);
    EXPECT_LT(small, 1);
    sawMin |= small == -2;
    sawMax |= small == 0;
    // Either order of the ends, and ends that do not subtract exactly.
    float f = random.FloatRange(0.3f, 0.1f);
    EXPECT_GE(f, 0.1f);
    EXPECT_LE(f, 0.3f);
  }
  EXPECT_TRUE(sawMin && sawMax);
}

TEST(RandomTest, DerivedStreamsDependOnSeedAndKeyOnly) {
  Random game(11);
  Random before = game.Derive(3);
  for (int i = 0; i < 5; ++i) game.Next();  // the game's own draws do not move a stream
  Random after = game.Derive(3);
  Random otherKey = game.Derive(4);
  Random otherSeed = Random(12).Derive(3);
  int sameOther = 0, sameSeed = 0;
  for (int i = 0; i < 16; ++i) {
    std::uint32_t v = before.Next();
    EXPECT_EQ(after.Next(), v);
    sameOther += otherKey.Next() == v;
    sameSeed += otherSeed.Next() == v;
  }
  EXPECT_EQ(sameOther, 0);
  EXPECT_EQ(sameSeed, 0);
  // A stream is not the game's own sequence either.
  Random fresh(11);
  EXPECT_NE(fresh.Next(), Random(11).Derive(0).Next());
}

}  // namespace
}  // namespace engine
