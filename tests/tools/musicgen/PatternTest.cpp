/*
 * Checks how pattern text becomes events with a step, a length, a token and a velocity. ParseHits
 * reads one character per step and ParseNotes one word per step; in both, bar lines and blanks
 * take no time.
 */
#include "tools/musicgen/Pattern.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace musicgen {
namespace {

void ExpectEvent(const PatternEvent& event, int step, int length, const std::string& token, double velocity) {
  EXPECT_EQ(event.step, step);
  EXPECT_EQ(event.length, length);
  EXPECT_EQ(event.token, token);
  EXPECT_DOUBLE_EQ(event.velocity, velocity);
}

TEST(Pattern, HitsCountStepsHoldsAndAccents) {
  const Pattern pattern = Pattern::ParseHits("X-.o|g- ..");
  // Ten characters less the bar line and one blank leave 8 steps.
  EXPECT_EQ(pattern.steps, 8);
  ASSERT_EQ(pattern.events.size(), 3u);
  ExpectEvent(pattern.events[0], 0, 2, "x", 1.0);
  ExpectEvent(pattern.events[1], 3, 1, "x", 0.55);
  ExpectEvent(pattern.events[2], 4, 2, "x", 0.35);
}

TEST(Pattern, NotesCarryTokensAndVelocityMarks) {
  const Pattern pattern = Pattern::ParseNotes("5! - 3? | . b3' c");
  EXPECT_EQ(pattern.steps, 6);
  ASSERT_EQ(pattern.events.size(), 4u);
  // The mark sets the velocity and is cut from the token; an unmarked note gets 0.8.
  ExpectEvent(pattern.events[0], 0, 2, "5", 1.0);
  ExpectEvent(pattern.events[1], 2, 1, "3", 0.55);
  ExpectEvent(pattern.events[2], 4, 1, "b3'", 0.8);
  ExpectEvent(pattern.events[3], 5, 1, "c", 0.8);
}

TEST(Pattern, LeadingHoldsTieTheLastNoteAcrossTheSeam) {
  const Pattern pattern = Pattern::ParseNotes("- - 1 . 5 -");
  ASSERT_EQ(pattern.events.size(), 2u);
  // Length 4 is the note, its own hold and the two leading holds, so step plus length is 8 in a
  // pattern of 6 steps.
  ExpectEvent(pattern.events[1], 4, 4, "5", 0.8);
  // A hold after a rest sounds nothing.
  EXPECT_EQ(Pattern::ParseHits("x.-").events[0].length, 1);
}

TEST(Pattern, RejectsWhatItDoesNotKnow) {
  EXPECT_THROW(Pattern::ParseHits("x?x"), std::invalid_argument);
  EXPECT_THROW(Pattern::ParseHits(""), std::invalid_argument);
  EXPECT_THROW(Pattern::ParseNotes("1 !"), std::invalid_argument);
  EXPECT_THROW(Pattern::ParseNotes("| |"), std::invalid_argument);
  // The last step is a rest, so the leading hold has no note to continue.
  EXPECT_THROW(Pattern::ParseNotes("- 1 ."), std::invalid_argument);
}

}  // namespace
}  // namespace musicgen
