#pragma once
// Keys, scales and chords. Chords are written as Roman numerals counted on the major scale of the
// key's tonic ("I", "vi7", "IVmaj7", "bVII", "Vsus4"): case gives the quality (upper major, lower
// minor, a trailing "o" diminished), so a minor key writes its third chord as "bIII".
#include <string>
#include <vector>

namespace musicgen {

struct Chord {
  std::string symbol;
  int root = 0;   // pitch class
  int third = 4;  // semitones above the root (the suspended tone of a sus chord)
  int fifth = 7;
  int sixth = -1;  // -1: not part of the chord
  int seventh = -1;
  int ninth = -1;  // semitones above the root, 13..15
  std::vector<int> Intervals() const;
};

class Harmony {
 public:
  // Throws std::invalid_argument with a readable message for an unknown key, scale or chord.
  Harmony(const std::string& key, const std::string& scale, const std::vector<std::string>& chords);

  std::size_t ChordCount() const { return chords_.size(); }
  const Chord& ChordAt(std::size_t index) const { return chords_[index % chords_.size()]; }

  // A melody note: scale degree with optional accidental and octave marks ("5", "b3", "1'", "6,"),
  // degree 1 being the tonic in `octave` (4 = the octave of middle C).
  int ScaleNote(const std::string& token, int octave) const;
  // A chord tone: "1" root, "3" third, "5" fifth, "7" seventh, "8" octave, "9" ninth (2, 4, 6 and a
  // seventh or ninth the chord lacks are taken from the scale), with octave marks. The root is the
  // one nearest `center` (a MIDI note). "v1", "v2", ... name the notes of the close voicing nearest
  // `center` from the bottom up (past the top they repeat an octave higher), so arpeggios move by
  // the smallest steps from chord to chord.
  int ChordNote(const std::string& token, const Chord& chord, double center) const;
  // The chord in close position, the inversion whose mean pitch is nearest `center`. `spread` drops
  // the second voice from the top by an octave; `rootBelow` adds the root under the voicing.
  std::vector<int> Voicing(const Chord& chord, double center, bool spread, bool rootBelow) const;

  static int PitchClass(const std::string& name);  // "C" 0, "F#" 6, "Bb" 10
  static int NoteNumber(const std::string& name);  // "A4" 69, "Eb3" 51

 private:
  Chord ParseChord(const std::string& symbol) const;
  // Semitones above `root` of the scale's step `degree` (0..6) counted from that root.
  int Diatonic(int root, int degree) const;
  bool InScale(int pitchClass) const;

  int tonic_;
  std::vector<int> scale_;
  std::vector<Chord> chords_;
};

}  // namespace musicgen
