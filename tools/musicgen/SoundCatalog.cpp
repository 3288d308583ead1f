/*
 * Holds the fixed table that ties each sound's recipe name to its enum value, its pitched flag and
 * the settings it takes. All, Find and Accepts read that one table, which is filled on first use
 * and not changed afterwards. A lookup goes in two steps: Find turns a name into an entry, then
 * Accepts tests a setting name against that entry.
 */
#include "tools/musicgen/SoundCatalog.hpp"

#include <algorithm>

namespace musicgen {

namespace {

// The table lives in a function so that it is built on the first call, whichever code asks first,
// and not during static initialisation.
const std::vector<SoundInfo>& Table() {
  // Settings every pitched voice shares: the envelope and a tone control.
  const std::vector<std::string> tone = {"attack", "decay", "sustain", "release", "brightness"};
  // Puts a voice's own settings first and the shared five after them: with({"hammer"}) gives
  // hammer, attack, decay, sustain, release, brightness. The list is taken by value, so it can be
  // extended in place.
  auto with = [&](std::vector<std::string> extra) {
    extra.insert(extra.end(), tone.begin(), tone.end());
    return extra;
  };
  // Unpitched entries spell out their whole list, so "decay" must be written there where it
  // applies, while pitched entries get it from the helper.
  static const std::vector<SoundInfo> catalog = {
      {"kick", Sound::KICK, false, {"pitch", "punch", "sweep", "decay", "click", "drive"}},
      {"snare", Sound::SNARE, false, {"pitch", "decay", "snappy"}},
      {"brush", Sound::BRUSH, false, {"decay", "tone"}},
      {"clap", Sound::CLAP, false, {"decay", "tone"}},
      {"hat", Sound::HAT, false, {"decay", "tone"}},
      {"openhat", Sound::OPEN_HAT, false, {"decay", "tone"}},
      {"shaker", Sound::SHAKER, false, {"decay", "tone", "attack"}},
      {"tambourine", Sound::TAMBOURINE, false, {"decay"}},
      {"conga", Sound::CONGA, false, {"pitch", "decay", "slap"}},
      {"rim", Sound::RIM, false, {"pitch", "decay"}},
      {"woodblock", Sound::WOODBLOCK, false, {"pitch", "decay"}},
      {"cowbell", Sound::COWBELL, false, {"pitch", "decay"}},
      {"triangle", Sound::TRIANGLE, false, {"pitch", "decay"}},
      {"jingle", Sound::JINGLE, false, {"decay", "bells"}},
      {"snap", Sound::SNAP, false, {"pitch", "decay"}},
      {"zap", Sound::ZAP, false, {"pitch", "to", "sweep", "decay"}},
      {"bubble", Sound::BUBBLE, false, {"pitch", "decay", "rise"}},
      {"chirp", Sound::CHIRP, false, {"pitch", "syllables"}},
      {"squeak", Sound::SQUEAK, false, {"pitch", "length"}},
      {"surf", Sound::SURF, false, {"release", "tone"}},
      {"pluck", Sound::PLUCK, true, with({"damping", "pick"})},
      {"epiano", Sound::EPIANO, true, with({"tine", "tremolo"})},
      {"piano", Sound::PIANO, true, with({"hammer"})},
      {"organ", Sound::ORGAN, true, with({"vibrato"})},
      {"reed", Sound::REED, true, with({"detune", "cutoff"})},
      {"marimba", Sound::MARIMBA, true, with({})},
      {"vibes", Sound::VIBES, true, with({"tremolo"})},
      {"glock", Sound::GLOCK, true, with({})},
      {"celesta", Sound::CELESTA, true, with({})},
      {"musicbox", Sound::MUSIC_BOX, true, with({})},
      {"kalimba", Sound::KALIMBA, true, with({})},
      {"steeldrum", Sound::STEEL_DRUM, true, with({})},
      {"bell", Sound::BELL, true, with({})},
      {"pad", Sound::PAD, true, with({"detune", "voices", "cutoff", "resonance", "sweep", "vibrato"})},
      {"strings", Sound::STRINGS, true,
       with({"detune", "voices", "cutoff", "resonance", "sweep", "vibrato"})},
      {"choir", Sound::CHOIR, true, with({"vowel", "vibrato", "detune"})},
      {"subbass", Sound::SUB_BASS, true, with({"drive", "harmonics"})},
      {"synthbass", Sound::SYNTH_BASS, true, with({"cutoff", "envelope", "resonance", "sub", "filterdecay"})},
      {"fmbass", Sound::FM_BASS, true, with({"index"})},
      {"squarelead", Sound::SQUARE_LEAD, true, with({"width", "cutoff", "vibrato"})},
      {"sawlead", Sound::SAW_LEAD, true, with({"detune", "cutoff", "vibrato"})},
      {"flute", Sound::FLUTE, true, with({"breath", "vibrato"})},
      {"whistle", Sound::WHISTLE, true, with({"vibrato"})},
      {"blip", Sound::BLIP, true, with({"width"})},
      {"clav", Sound::CLAV, true, with({"width"})},
      {"pop", Sound::POP, true, with({})},
  };
  return catalog;
}

}  // namespace

const std::vector<SoundInfo>& SoundCatalog::All() {
  return Table();
}

// Scans in table order and compares exactly, so case matters and the first of two equal names
// would win. The pointer refers to the static entry itself and stays valid for the rest of the
// program; callers must check it for null.
const SoundInfo* SoundCatalog::Find(const std::string& name) {
  for (const SoundInfo& info : Table()) {
    if (info.name == name) return &info;
  }
  return nullptr;
}

// Tests the name only; the value's range is left to the code that reads it.
bool SoundCatalog::Accepts(const SoundInfo& info, const std::string& param) {
  return std::find(info.params.begin(), info.params.end(), param) != info.params.end();
}

}  // namespace musicgen
