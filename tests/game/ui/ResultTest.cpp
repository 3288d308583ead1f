#include <gtest/gtest.h>

#include <string>

#include "game/ui/UIResult.hpp"

using namespace game;

namespace {

TEST(ResultGradeTest, BandsAtTheirEdges) {
  struct Case {
    float completion;
    const char* band;
  };
  auto bandOf = [](float c) {
    std::string t = UIResult::GradeText(c, 0);
    return t == "You Could do Better!" ? "low" : t == "Nice Work!" ? "middle" : "high";
  };
  for (const Case& c : {Case{50.0f, "low"}, Case{50.4f, "middle"}, Case{80.0f, "middle"}, Case{80.3f, "high"},
                        Case{-12.0f, "low"}, Case{100.0f, "high"}})
    EXPECT_STREQ(bandOf(c.completion), c.band) << c.completion;
  EXPECT_STREQ(UIResult::GradeText(90, 2), "Magnificent!!");
  EXPECT_STREQ(UIResult::GradeText(10, 2), "Maybe Next TIme");
}

TEST(ResultGradeTest, FinalTexts) {
  EXPECT_EQ(UIResult::FinalText(1, 1), "You Have Unlocked Stage 2");
  EXPECT_EQ(UIResult::FinalText(2, 5), "You Have Completed This Stage");
  EXPECT_EQ(UIResult::FinalText(9, 9), "You Have Completed This Stage");
}

}  // namespace
