#pragma once
// Step patterns as recipes write them.
//
// Hits, one character a step: "X" accent, "x" normal, "o" soft, "g" ghost, "." rest, "-" holds the
// previous hit; "|" and spaces only help reading ("X...x...|X.x.x...").
// Notes, one space-separated token a step: a note ("5", "b3'", "c" a chord, "u" the chord strummed
// upwards), optionally followed by "!" (accent) or "?" (soft); "." rest; "-" holds; "|" is ignored.
// A pattern that begins with "-" continues its last note across the loop's seam.
#include <string>
#include <vector>

namespace musicgen {

struct PatternEvent {
  int step = 0;
  int length = 1;  // in steps
  std::string token;
  double velocity = 0.8;
};

struct Pattern {
  int steps = 0;
  std::vector<PatternEvent> events;

  // Throw std::invalid_argument for a character or token they do not know.
  static Pattern ParseHits(const std::string& text);
  static Pattern ParseNotes(const std::string& text);
};

}  // namespace musicgen
