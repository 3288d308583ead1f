/*
 * Reads step patterns into events with a start step, a length and a velocity. ParseHits goes by
 * characters and ParseNotes by tokens. Both feed a Builder, which counts the steps, and end with
 * Finish, which joins a note held across the seam.
 */
#include "tools/musicgen/Pattern.hpp"

#include <sstream>
#include <stdexcept>

namespace musicgen {

namespace {

class Builder {
 public:
  void Event(std::string token, double velocity) {
    pattern_.events.push_back({pattern_.steps, 1, std::move(token), velocity});
    ++pattern_.steps;
  }
  void Rest() { ++pattern_.steps; }
  // Lengthens the last event only while it still sounds; after a rest the hold just takes up a
  // step. Holds before the first event are saved for Finish.
  void Hold() {
    if (pattern_.events.empty()) {
      ++leadingHolds_;
    } else if (pattern_.events.back().step + pattern_.events.back().length == pattern_.steps) {
      ++pattern_.events.back().length;
    }
    ++pattern_.steps;
  }
  // Gives the leading holds to the last event, which must reach the final step: "- - 5 -" has 4
  // steps, and the note at step 2 grows from length 2 to 4.
  Pattern Finish() {
    if (pattern_.steps == 0) throw std::invalid_argument("empty pattern");
    if (leadingHolds_ > 0) {
      PatternEvent* last = pattern_.events.empty() ? nullptr : &pattern_.events.back();
      if (last == nullptr || last->step + last->length != pattern_.steps) {
        throw std::invalid_argument("a pattern starting with \"-\" must end on a sounding note");
      }
      last->length += leadingHolds_;
    }
    return pattern_;
  }

 private:
  Pattern pattern_;
  int leadingHolds_ = 0;
};

}  // namespace

Pattern Pattern::ParseHits(const std::string& text) {
  Builder builder;
  for (const char c : text) {
    switch (c) {
      case 'X':
        builder.Event("x", 1.0);
        break;
      case 'x':
        builder.Event("x", 0.8);
        break;
      case 'o':
        builder.Event("x", 0.55);
        break;
      case 'g':
        builder.Event("x", 0.35);
        break;
      case '.':
        builder.Rest();
        break;
      case '-':
        builder.Hold();
        break;
      case '|':
      case ' ':
        break;
      default:
        throw std::invalid_argument(std::string("unknown hit character '") + c + "'");
    }
  }
  return builder.Finish();
}

Pattern Pattern::ParseNotes(const std::string& text) {
  Builder builder;
  std::istringstream stream(text);
  std::string token;
  while (stream >> token) {
    if (token == "|") continue;
    if (token == ".") {
      builder.Rest();
    } else if (token == "-") {
      builder.Hold();
    } else {
      double velocity = 0.8;
      // One mark is taken off the token: "5?" becomes "5" at 0.55, while a lone "!" leaves nothing
      // and is rejected.
      if (token.back() == '!' || token.back() == '?') {
        velocity = token.back() == '!' ? 1.0 : 0.55;
        token.pop_back();
      }
      if (token.empty()) throw std::invalid_argument("a velocity mark without a note");
      builder.Event(token, velocity);
    }
  }
  return builder.Finish();
}

}  // namespace musicgen
