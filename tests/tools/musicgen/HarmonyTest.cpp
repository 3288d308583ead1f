/*
 * Pins down how chord symbols, chord tokens, scale degrees and note names turn into MIDI note
 * numbers. A Harmony is built from a key, a scale and a progression; ChordAt then picks a chord,
 * which ChordNote and Voicing place around a centre note, while ScaleNote works from an octave
 * number and needs no chord. Expected values are literal numbers with C4 as 60, so a change in
 * rounding or octave choice shows up as a wrong note.
 */
#include "tools/musicgen/Harmony.hpp"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace musicgen {
namespace {

// Folds chord tones into one octave, so octave and order do not count: a ninth held as 2 or as 14
// gives the same class.
std::set<int> PitchClasses(const Chord& chord) {
  std::set<int> classes;
  for (const int interval : chord.Intervals()) classes.insert((chord.root + interval) % 12);
  return classes;
}

TEST(Harmony, ChordSymbolsNameTheirNotes) {
  struct Case {
    const char* key;
    const char* scale;
    const char* symbol;
    std::set<int> notes;
  };
  // A flat lowers the degree of the major scale, whatever the scale in use: bVI in E minor is C#
  // lowered to C, giving {0, 4, 7}, not the minor sixth lowered once more.
  const Case cases[] = {
      {"C", "major", "I", {0, 4, 7}},           {"C", "major", "vi7", {9, 0, 4, 7}},
      {"C", "major", "IVmaj7", {5, 9, 0, 4}},   {"C", "major", "V7", {7, 11, 2, 5}},
      {"C", "major", "viio", {11, 2, 5}},       {"C", "major", "Vsus4", {7, 0, 2}},
      {"C", "major", "Iadd9", {0, 4, 7, 2}},    {"E", "minor", "bVI", {0, 4, 7}},
      {"E", "minor", "bVII", {2, 6, 9}},        {"Eb", "major", "ii7", {5, 8, 0, 3}},
      {"Bb", "major", "iv", {3, 6, 10}},        {"C", "major", "IVsus2", {5, 7, 0}},
      {"C", "major", "I6", {0, 4, 7, 9}},       {"C", "major", "Imaj9", {0, 4, 7, 11, 2}},
      {"A", "dorian", "V7sus4", {4, 9, 11, 2}}, {"G", "mixolydian", "bVII", {5, 9, 0}},
  };
  for (const Case& c : cases) {
    const Harmony harmony(c.key, c.scale, {c.symbol});
    EXPECT_EQ(PitchClasses(harmony.ChordAt(0)), c.notes) << c.key << " " << c.symbol;
  }
}

TEST(Harmony, UnknownNamesAreRejected) {
  // In turn: a numeral past seven, mixed case, text after a valid suffix, nothing at all, and an
  // unknown suffix.
  for (const char* chord : {"VIII", "iV", "I7x", "", "Imin"}) {
    EXPECT_THROW(Harmony("C", "major", {chord}), std::invalid_argument) << chord;
  }
  EXPECT_THROW(Harmony("H", "major", {"I"}), std::invalid_argument);
  EXPECT_THROW(Harmony("C", "blues", {"I"}), std::invalid_argument);
  EXPECT_THROW(Harmony("C", "major", {}), std::invalid_argument);
  // The progression is valid here, so the throws below come from reading the note token, not from
  // the constructor.
  const Harmony harmony("C", "major", {"I"});
  for (const char* note : {"x", "0", "5'x", "16"}) {
    EXPECT_THROW(harmony.ScaleNote(note, 4), std::invalid_argument) << note;
  }
}

TEST(Harmony, ChordTonesGatherAroundTheCentre) {
  const Harmony harmony("C", "major", {"I", "V", "ii"});
  const Chord& tonic = harmony.ChordAt(0);
  const Chord& dominant = harmony.ChordAt(1);
  const Chord& second = harmony.ChordAt(2);
  EXPECT_EQ(harmony.ChordNote("1", tonic, 60), 60);
  EXPECT_EQ(harmony.ChordNote("5", tonic, 60), 67);
  EXPECT_EQ(harmony.ChordNote("3,", tonic, 60), 52);
  EXPECT_EQ(harmony.ChordNote("8", tonic, 60), 72);
  // A seventh the chord lacks comes from the scale: major on the tonic, minor on the dominant.
  EXPECT_EQ(harmony.ChordNote("7", tonic, 60), 71);
  // The root is G3 (55), and ten semitones up lies F4 (65), the seventh that C major offers.
  EXPECT_EQ(harmony.ChordNote("7", dominant, 55), 65);
  EXPECT_EQ(harmony.ChordNote("9", second, 62), 76);
  // The root nearest the centre: G3 for a centre of 61 (6 below), not G4 (6 above, the higher one).
  EXPECT_EQ(harmony.ChordNote("1", dominant, 61), 55);
  // Voicing tokens walk the close voicing nearest the centre (G3 B3 D4 around 60).
  EXPECT_EQ(harmony.ChordNote("v1", dominant, 60), 55);
  EXPECT_EQ(harmony.ChordNote("v3", dominant, 60), 62);
  // Past the last of the three voices the walk starts again an octave higher: 55 + 12 = 67.
  EXPECT_EQ(harmony.ChordNote("v4", dominant, 60), 67);
}

TEST(Harmony, VoicingsMoveByTheSmallestSteps) {
  const Harmony harmony("G", "major", {"I", "vi", "IV", "V"});
  const std::vector<std::vector<int>> expected = {{62, 67, 71}, {64, 67, 71}, {64, 67, 72}, {62, 66, 69}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(harmony.Voicing(harmony.ChordAt(i), 66, false, false), expected[i]) << i;
  }
  // With the third argument set, the middle note 67 drops an octave to 55; with the fourth set, 55
  // is added and the other three stay.
  EXPECT_EQ(harmony.Voicing(harmony.ChordAt(0), 66, true, false), (std::vector<int>{55, 62, 71}));
  EXPECT_EQ(harmony.Voicing(harmony.ChordAt(0), 66, false, true), (std::vector<int>{55, 62, 67, 71}));
}

TEST(Harmony, ScaleDegreesAndNoteNames) {
  const Harmony harmony("G", "major", {"I"});
  EXPECT_EQ(harmony.ScaleNote("1", 4), 67);
  // The comma lowers by an octave after the degree is found: F#5 (78) becomes 66.
  EXPECT_EQ(harmony.ScaleNote("7,", 4), 66);
  EXPECT_EQ(harmony.ScaleNote("b3", 4), 70);
  EXPECT_EQ(harmony.ScaleNote("1'", 4), 79);
  EXPECT_EQ(harmony.ScaleNote("9", 4), 81);
  EXPECT_EQ(Harmony::NoteNumber("A4"), 69);
  EXPECT_EQ(Harmony::NoteNumber("C4"), 60);
  // The octave number belongs to the letter, so Cb4 is one below C4 and not a note near B4.
  EXPECT_EQ(Harmony::NoteNumber("Cb4"), 59);
  EXPECT_EQ(Harmony::NoteNumber("F#5"), 78);
  EXPECT_EQ(Harmony::NoteNumber("Bb3"), 58);
  EXPECT_THROW(Harmony::NoteNumber("C"), std::invalid_argument);
  EXPECT_THROW(Harmony::NoteNumber("X4"), std::invalid_argument);
}

}  // namespace
}  // namespace musicgen
