/*
 * Turns recipe text into MIDI note numbers. The constructor resolves the key to a pitch class,
 * looks up the scale and parses the chord symbols, so a bad one of these throws at construction.
 * ScaleNote then reads melody tokens against key and scale, while ChordNote and Voicing place a
 * parsed chord's tones near a given pitch. Chords hold semitone offsets above their root, and
 * ChordNote fills the tones a chord lacks through Diatonic.
 */
#include "tools/musicgen/Harmony.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <stdexcept>

namespace musicgen {

namespace {

constexpr std::array<int, 7> MAJOR = {0, 2, 4, 5, 7, 9, 11};

// Each row holds seven ascending offsets from the tonic. ScaleNote indexes them with 0 to 6 and
// checks no bounds, so a new scale needs seven entries too.
const std::map<std::string, std::vector<int>>& Scales() {
  static const std::map<std::string, std::vector<int>> scales = {
      {"major", {0, 2, 4, 5, 7, 9, 11}},
      {"minor", {0, 2, 3, 5, 7, 8, 10}},
      {"dorian", {0, 2, 3, 5, 7, 9, 10}},
      {"mixolydian", {0, 2, 4, 5, 7, 9, 10}},
  };
  return scales;
}

// In C++ % keeps the sign of the dividend, so -1 has to be shifted up to give 11.
int Mod12(int value) {
  return ((value % 12) + 12) % 12;
}

// Splits a note token into its number and its octave marks ("'" up, "," down).
struct Degree {
  int number = 0;
  int accidental = 0;
  int octaves = 0;
};

// Rejects a token with no digits, with anything after the octave marks, or with a number outside 1
// to 15. "b3'" gives number 3, accidental -1 and octaves 1; without allowAccidental it fails at
// the "b".
Degree ParseDegree(const std::string& token, bool allowAccidental) {
  Degree degree;
  std::size_t i = 0;
  if (allowAccidental && i < token.size() && (token[i] == 'b' || token[i] == '#')) {
    degree.accidental = token[i] == 'b' ? -1 : 1;
    ++i;
  }
  const std::size_t digits = i;
  while (i < token.size() && std::isdigit(static_cast<unsigned char>(token[i]))) {
    degree.number = degree.number * 10 + (token[i] - '0');
    ++i;
  }
  for (; i < token.size(); ++i) {
    if (token[i] == '\'') {
      ++degree.octaves;
    } else if (token[i] == ',') {
      --degree.octaves;
    } else {
      break;
    }
  }
  if (i == digits || i != token.size() || degree.number < 1 || degree.number > 15) {
    throw std::invalid_argument("bad note \"" + token + "\"");
  }
  return degree;
}

}  // namespace

std::vector<int> Chord::Intervals() const {
  std::vector<int> intervals = {0, third, fifth};
  for (const int extra : {sixth, seventh, ninth}) {
    if (extra >= 0) intervals.push_back(extra);
  }
  return intervals;
}

Harmony::Harmony(const std::string& key, const std::string& scale, const std::vector<std::string>& chords)
    : tonic_(PitchClass(key)) {
  const auto found = Scales().find(scale);
  if (found == Scales().end()) throw std::invalid_argument("unknown scale \"" + scale + "\"");
  scale_ = found->second;
  if (chords.empty()) throw std::invalid_argument("no chords");
  for (const std::string& symbol : chords) chords_.push_back(ParseChord(symbol));
}

int Harmony::PitchClass(const std::string& name) {
  static const std::map<char, int> LETTERS = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                              {'G', 7}, {'A', 9}, {'B', 11}};
  const auto letter = name.empty() ? LETTERS.end() : LETTERS.find(name[0]);
  if (letter == LETTERS.end() || name.size() > 2) throw std::invalid_argument("bad key \"" + name + "\"");
  int pc = letter->second;
  if (name.size() == 2) {
    if (name[1] == 'b') {
      --pc;
    } else if (name[1] == '#') {
      ++pc;
    } else {
      throw std::invalid_argument("bad key \"" + name + "\"");
    }
  }
  return Mod12(pc);
}

int Harmony::NoteNumber(const std::string& name) {
  std::size_t split = 1;
  if (name.size() > 1 && (name[1] == 'b' || name[1] == '#')) split = 2;
  const std::string octave = name.substr(std::min(split, name.size()));
  if (octave.empty() || !std::all_of(octave.begin(), octave.end(), [](char c) {
        return c == '-' || std::isdigit(static_cast<unsigned char>(c));
      })) {
    throw std::invalid_argument("bad note name \"" + name + "\"");
  }
  const int letterPc = PitchClass(name.substr(0, split));
  // The accidental may cross an octave boundary ("Cb4" is B3), so it is added after the octave.
  const int natural = PitchClass(name.substr(0, 1));
  // Adding 18, taking % 12 and subtracting 6 folds the accidental back to -1, 0 or 1: for "Cb4",
  // 11 - 0 + 18 is 29, which leaves 5 and then -1, so 60 becomes 59.
  return 12 * (std::stoi(octave) + 1) + natural + (letterPc - natural + 18) % 12 - 6;
}

Chord Harmony::ParseChord(const std::string& symbol) const {
  Chord chord;
  chord.symbol = symbol;
  std::size_t i = 0;
  int accidental = 0;
  if (i < symbol.size() && (symbol[i] == 'b' || symbol[i] == '#')) {
    accidental = symbol[i] == 'b' ? -1 : 1;
    ++i;
  }
  std::string numeral;
  while (i < symbol.size() && std::string("IViv").find(symbol[i]) != std::string::npos)
    numeral += symbol[i++];
  std::string upper = numeral;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  static const std::array<std::string, 7> NUMERALS = {"I", "II", "III", "IV", "V", "VI", "VII"};
  const auto degree = std::find(NUMERALS.begin(), NUMERALS.end(), upper);
  const bool major = numeral == upper;
  const bool minor = std::all_of(numeral.begin(), numeral.end(),
                                 [](char c) { return std::islower(static_cast<unsigned char>(c)); });
  // An empty numeral or one like "IIII" is not in the table, and mixed case like "Iv" is neither
  // major nor minor.
  if (degree == NUMERALS.end() || (!major && !minor))
    throw std::invalid_argument("bad chord \"" + symbol + "\"");
  // The numeral counts on the major scale whatever scale_ holds: in C, "bVII" gives 0 + 11 - 1 =
  // 10.
  chord.root = Mod12(tonic_ + MAJOR[static_cast<std::size_t>(degree - NUMERALS.begin())] + accidental);
  chord.third = major ? 4 : 3;
  std::string suffix = symbol.substr(i);
  if (!suffix.empty() && suffix[0] == 'o') {
    chord.third = 3;
    chord.fifth = 6;
    suffix.erase(0, 1);
  }
  if (suffix == "7") {
    // A fifth of 6 marks the diminished chord, whose seventh sits a semitone lower: "viio7" has
    // offsets 0, 3, 6 and 9.
    chord.seventh = chord.fifth == 6 ? 9 : 10;
  } else if (suffix == "maj7") {
    chord.seventh = 11;
  } else if (suffix == "6") {
    chord.sixth = 9;
  } else if (suffix == "9") {
    chord.seventh = 10, chord.ninth = 14;
  } else if (suffix == "maj9") {
    chord.seventh = 11, chord.ninth = 14;
  } else if (suffix == "add9") {
    chord.ninth = 14;
  } else if (suffix == "sus2") {
    chord.third = 2;
  } else if (suffix == "sus4") {
    chord.third = 5;
  } else if (suffix == "7sus4") {
    chord.third = 5, chord.seventh = 10;
  } else if (!suffix.empty()) {
    throw std::invalid_argument("bad chord \"" + symbol + "\"");
  }
  return chord;
}

bool Harmony::InScale(int pitchClass) const {
  const int step = Mod12(pitchClass - tonic_);
  return std::find(scale_.begin(), scale_.end(), step) != scale_.end();
}

// Tries the major-scale interval, then a semitone lower, then higher, and keeps the first that
// lands in the scale. On the tonic of a minor key, degree 5 starts at 9, which is not in the
// scale, and gives 8.
int Harmony::Diatonic(int root, int degree) const {
  const int base = MAJOR[static_cast<std::size_t>(degree)];
  for (const int delta : {0, -1, 1}) {
    if (InScale(root + base + delta)) return base + delta;
  }
  return base;
}

// The accidental moves the scale's own step, so in C minor at octave 4 "b3'" is 60 + 3 + 12 - 1 =
// 74. Degree 8 is step 0 one octave up.
int Harmony::ScaleNote(const std::string& token, int octave) const {
  const Degree degree = ParseDegree(token, true);
  const int step = (degree.number - 1) % 7, up = (degree.number - 1) / 7;
  return 12 * (octave + 1) + tonic_ + scale_[static_cast<std::size_t>(step)] + 12 * (up + degree.octaves) +
         degree.accidental;
}

int Harmony::ChordNote(const std::string& token, const Chord& chord, double center) const {
  if (!token.empty() && token[0] == 'v') {
    const Degree degree = ParseDegree(token.substr(1), false);
    const std::vector<int> voicing = Voicing(chord, center, false, false);
    const auto index = static_cast<std::size_t>(degree.number - 1);
    // For a C major triad around 60 the voicing is 55, 60, 64, so "v4" wraps to the first note and
    // gives 55 + 12 = 67.
    return voicing[index % voicing.size()] + 12 * (static_cast<int>(index / voicing.size()) + degree.octaves);
  }
  const Degree degree = ParseDegree(token, false);
  const int step = (degree.number - 1) % 7, up = (degree.number - 1) / 7;
  int interval = 0;
  switch (step) {
    case 0:
      interval = 0;
      break;
    case 1:
      // The 12 comes off because degree 9 gets it back through `up`, while degree 2 stays in the
      // lower octave.
      interval = chord.ninth >= 0 ? chord.ninth - 12 : Diatonic(chord.root, 1);
      break;
    case 2:
      interval = chord.third;
      break;
    case 3:
      interval = Diatonic(chord.root, 3);
      break;
    case 4:
      interval = chord.fifth;
      break;
    case 5:
      interval = chord.sixth >= 0 ? chord.sixth : Diatonic(chord.root, 5);
      break;
    default:
      interval = chord.seventh >= 0 ? chord.seventh : Diatonic(chord.root, 6);
      break;
  }
  // The root nearest the centre (the lower one on a tie).
  const int below = chord.root + 12 * static_cast<int>(std::floor((center - chord.root) / 12.0));
  const int root = (center - below) <= (below + 12 - center) ? below : below + 12;
  return root + interval + 12 * (up + degree.octaves);
}

// Stacks each inversion from the bottom up, moves it by whole octaves towards `center` and keeps
// the closest mean. For C major around 60 the means end at 63.67, 55.67 and 59.67, so 55, 60, 64
// wins.
std::vector<int> Harmony::Voicing(const Chord& chord, double center, bool spread, bool rootBelow) const {
  const std::vector<int> intervals = chord.Intervals();
  std::vector<int> best;
  double bestDistance = 1e9;
  for (std::size_t inversion = 0; inversion < intervals.size(); ++inversion) {
    std::vector<int> notes;
    for (std::size_t k = 0; k < intervals.size(); ++k) {
      const int pc = Mod12(chord.root + intervals[(inversion + k) % intervals.size()]);
      int note = notes.empty() ? pc : notes.back() + 1;
      while (Mod12(note) != pc) ++note;
      notes.push_back(note);
    }
    double mean = 0.0;
    for (const int note : notes) mean += note;
    mean /= static_cast<double>(notes.size());
    const int shift = 12 * static_cast<int>(std::lround((center - mean) / 12.0));
    const double distance = std::fabs(mean + shift - center);
    // The small margin keeps the earlier inversion when two are equally close, so rounding does
    // not decide.
    if (distance < bestDistance - 1e-9) {
      bestDistance = distance;
      best = notes;
      for (int& note : best) note += shift;
    }
  }
  // Turns 55, 60, 64 into 48, 55, 64; the sort keeps the lowest note in front, which the root
  // below is measured from.
  if (spread && best.size() >= 3) {
    best[best.size() - 2] -= 12;
    std::sort(best.begin(), best.end());
  }
  if (rootBelow) {
    // The added root ends 5 to 16 semitones under the lowest note: under 55 a C goes to 48, while
    // under 48 it would coincide and goes to 36.
    int root = best.front() - Mod12(best.front() - chord.root);
    if (root > best.front() - 5) root -= 12;
    best.insert(best.begin(), root);
  }
  return best;
}

}  // namespace musicgen
