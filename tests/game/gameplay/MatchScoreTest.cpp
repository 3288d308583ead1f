/*
 * Scores made-up pages with MatchScore::Of and compares the totals with values worked out by hand.
 * The 100 points are split into equal shares, one per sticker and one more for the filling when
 * the level uses it. A sticker's share is cut to a whole number and scaled by its closeness, while
 * the filling's share stays a fraction. Page() turns a list of distances into such a page.
 */
#include "game/gameplay/MatchScore.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using game::MatchScore;

namespace {

// Stickers at these distances from their spots (none: not placed), off in both x and y so the
// distance is the planar one.
MatchScore::Page Page(const std::vector<std::optional<float>>& distances, bool usingFilling = false,
                      std::optional<MatchScore::Filling> filling = std::nullopt) {
  MatchScore::Page page;
  page.targeted = true;
  page.usingFilling = usingFilling;
  page.filling = filling;
  for (std::size_t i = 0; i < distances.size(); ++i) {
    glm::vec2 target(static_cast<float>(i), -2.0f);
    // A sticker that is not placed still lies exactly on its target, so its missing score has to
    // come from the placed flag and not from the distance.
    float d = distances[i].value_or(0.0f);
    // The offsets 0.6 d and 0.8 d make a step of length d, since 0.36 + 0.64 = 1.
    page.stickers.push_back({distances[i].has_value(), target + glm::vec2(0.6f * d, 0.8f * d), target});
  }
  return page;
}

std::vector<std::optional<float>> OnTarget(int n) {
  return std::vector<std::optional<float>>(static_cast<std::size_t>(n), 0.0f);
}

TEST(MatchScoreTest, SharesWeightsDistancesAndTheFillingShare) {
  // White before, white left, and whether the colour is right: 1000 and 500 mean that half is
  // covered, worth half of 100 / 6.
  const MatchScore::Filling fullRight{1000, 0, true}, fullWrong{1000, 0, false}, halfRight{1000, 500, true};
  // Closeness is 4.6 minus the distance, held between 0 and 4. At 1.6 units it is 3, and with a
  // weight of 25 / 4 = 6.25 the sticker gets 18.75; three perfect ones beside it make 93.75.
  const struct {
    const char* what;
    MatchScore::Page page;
    float total;
    std::optional<float> first;  // the first sticker's points
  } cases[] = {
      {"4 perfect stickers: a share of 25 each", Page(OnTarget(4)), 100.0f, 25.0f},
      {"5 perfect stickers", Page(OnTarget(5)), 100.0f, 20.0f},
      {"6 perfect stickers: 100 / 6 truncated", Page(OnTarget(6)), 96.0f, 16.0f},
      {"7 perfect stickers", Page(OnTarget(7)), 98.0f, 14.0f},
      {"3 perfect stickers: weight 8.25", Page(OnTarget(3)), 99.0f, 33.0f},
      {"within 0.6 units is perfect", Page({0.6f, 0.3f, 0.0f, 0.0f}), 100.0f, 25.0f},
      {"1.6 units off: closeness 3", Page({1.6f, 0.0f, 0.0f, 0.0f}), 93.75f, 18.75f},
      {"4.6 units off scores nothing", Page({4.6f, 0.0f, 0.0f, 0.0f}), 75.0f, 0.0f},
      {"10 units off is 0, not negative", Page({10.0f, 0.0f, 0.0f, 0.0f}), 75.0f, 0.0f},
      {"stickers not placed add nothing", Page({std::nullopt, 0.0f, std::nullopt, 0.0f}), 50.0f,
       std::nullopt},
      {"no sticker placed", Page({std::nullopt, std::nullopt}), 0.0f, std::nullopt},
      {"5 stickers and a full fill in the right colour", Page(OnTarget(5), true, fullRight),
       80.0f + 100.0f / 6.0f, 16.0f},
      {"the wrong colour costs 5", Page(OnTarget(5), true, fullWrong), 80.0f + 100.0f / 6.0f - 5.0f, 16.0f},
      {"half the area filled", Page(OnTarget(5), true, halfRight), 80.0f + 50.0f / 6.0f, 16.0f},
      {"an area with no white before filling counts as covered", Page(OnTarget(5), true, {{0, 0, true}}),
       80.0f + 100.0f / 6.0f, 16.0f},
      {"the filling share is kept before its measurement", Page(OnTarget(5), true), 80.0f, 16.0f},
      {"no stickers and no filling", Page({}), 0.0f, std::nullopt},
  };
  for (const auto& c : cases) {
    MatchScore::Result score = MatchScore::Of(c.page);
    EXPECT_FLOAT_EQ(score.total, c.total) << c.what;
    if (!c.page.stickers.empty()) {
      // No points differs from 0 points: a placed sticker 10 units off scores 0, an unplaced one
      // has no score.
      EXPECT_EQ(score.stickers[0].has_value(), c.first.has_value()) << c.what;
      if (c.first && score.stickers[0]) {
        EXPECT_FLOAT_EQ(*score.stickers[0], *c.first) << c.what;
      }
    }
  }
}

TEST(MatchScoreTest, UntargetedLevelsAndMissingTargetsScoreOnlyWhatTheyCan) {
  MatchScore::Page untargeted = Page(OnTarget(3), true, MatchScore::Filling{400, 100, true});
  untargeted.targeted = false;
  MatchScore::Result score = MatchScore::Of(untargeted);
  EXPECT_EQ(score.shares, 4);
  EXPECT_FLOAT_EQ(score.total, 75.0f / 4.0f);  // three quarters of one share of 25
  EXPECT_FALSE(score.stickers[0]);

  MatchScore::Page fewerTargets = Page(OnTarget(4));
  // The sticker without a target still takes up a share of 25, which is not handed to the other
  // three.
  fewerTargets.stickers[3].target.reset();
  score = MatchScore::Of(fewerTargets);
  EXPECT_FLOAT_EQ(score.total, 75.0f);
  EXPECT_FALSE(score.stickers[3]);
}

}  // namespace
