/*
 * Pins the result texts by comparing each completion's three draws, in order, with a whole band.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/UIResult.hpp"

using namespace game;

namespace {

TEST(ResultGradeTest, BandsAtTheirEdges) {
  const std::vector<std::string> low = {"You Could do Better!", "Almost There!", "Maybe Next TIme"};
  const std::vector<std::string> middle = {"Nice Work!", "Good Job!", "What a Talent!"};
  const std::vector<std::string> high = {"Wow That's Amazing!!", "You Are a Master!!", "Magnificent!!"};
  struct Case {
    float completion;
    const std::vector<std::string>* band;
  };
  // Both edges belong to the band below them: 50 is low and 80 is middle. 50.4 is already middle,
  // so completion is not rounded to a whole number first; -12 still gets the low texts.
  for (const Case& c : {Case{50.0f, &low}, Case{50.4f, &middle}, Case{80.0f, &middle}, Case{80.3f, &high},
                        Case{-12.0f, &low}, Case{100.0f, &high}}) {
    std::vector<std::string> texts;
    for (int draw = 0; draw < 3; ++draw) texts.emplace_back(UIResult::GradeText(c.completion, draw));
    EXPECT_EQ(texts, *c.band) << c.completion;
  }
}

// Equal arguments name the next stage, 1 + 1 = 2, except at 9, where no stage 10 is announced.
TEST(ResultGradeTest, FinalTexts) {
  EXPECT_EQ(UIResult::FinalText(1, 1), "You Have Unlocked Stage 2");
  EXPECT_EQ(UIResult::FinalText(2, 5), "You Have Completed This Stage");
  EXPECT_EQ(UIResult::FinalText(9, 9), "You Have Completed This Stage");
}

}  // namespace
