#pragma once
// Recipes under content/music/: one song per stage (seven layers), the menu music and the sound
// effects. Loading checks everything a render needs, so a mistake is reported with the file and the
// place in it instead of producing a wrong sound.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/musicgen/Params.hpp"
#include "tools/musicgen/Pattern.hpp"
#include "tools/musicgen/SoundCatalog.hpp"

namespace musicgen {

struct ReverbSettings {
  double size = 0.5;
  double damping = 0.5;
  double preDelay = 0.02;  // seconds
};

struct DelaySettings {
  double beats = 0.75;
  double feedback = 0.35;
  double tone = 3500.0;  // Hz, low-pass on each repeat
};

struct VoiceRecipe {
  const SoundInfo* sound = nullptr;
  Pattern pattern;
  bool chordTones = false;  // notes name chord tones ("mode": "chord") instead of scale degrees
  int octave = 4;           // octave of the tonic for scale degrees
  double center = 60.0;     // MIDI note the chord tones and voicings gather around
  double gain = 1.0;        // linear
  double reverb = 0.0;      // send levels
  double delay = 0.0;
  double bars = 0.0;   // length of the pattern in bars, repeated over the loop; 0 is the whole loop
  double gate = 1.0;   // how much of a note's last step it sounds
  double strum = 0.0;  // seconds between the strings of a strummed chord
  double glide = 0.0;  // legato notes glide from the previous one (time constant, seconds)
  bool spread = false;
  bool rootBelow = false;
  Params params;
};

struct LayerRecipe {
  std::string name;
  double level = -20.0;  // loudness of the layer alone (LUFS) before the song's balance
  double lowpass = 0.0;  // Hz, 0: none
  double highpass = 0.0;
  DelaySettings delay;
  std::vector<VoiceRecipe> voices;
};

struct SongRecipe {
  std::string source;
  std::string theme;
  double tempo = 120.0;
  std::string key = "C";
  std::string scale = "major";
  int bars = 2;
  int beatsPerBar = 4;
  double swing = 0.0;      // 0 straight, 1/3 triplet feel
  double swingUnit = 0.5;  // beats: 0.5 swings eighths, 0.25 sixteenths
  std::uint64_t seed = 1;
  std::vector<std::string> chords;
  ReverbSettings reverb;
  double humanizeTiming = 0.003;  // seconds
  double humanizeVelocity = 0.05;
  double loudness = -18.0;  // target of the full mix (LUFS), unless the peak limit asks for less
  std::vector<LayerRecipe> layers;
  // A stage's quiet base layer: these layers mixed and lowered by baseGain (dB), written as
  // base.ogg next to them. The game plays it on a page that has no sticker yet.
  std::vector<std::string> baseLayers;
  double baseGain = -10.0;

  double Beats() const { return static_cast<double>(bars * beatsPerBar); }
  double Seconds() const { return Beats() * 60.0 / tempo; }
};

struct SfxNote {
  const SoundInfo* sound = nullptr;
  int note = -1;  // MIDI, -1 for an unpitched hit
  int from = -1;  // glide start, -1: none
  double glide = 0.03;
  double at = 0.0;
  double length = 0.1;
  double velocity = 0.8;
  double gain = 1.0;
  double reverb = 0.0;
  Params params;
};

struct SfxRecipe {
  std::string name;
  double length = 0.5;  // seconds, tails included
  std::vector<SfxNote> notes;
};

struct SfxSetRecipe {
  std::string source;
  ReverbSettings reverb;
  double loudness = -20.0;
  double peak = -4.0;  // dBFS
  std::vector<SfxRecipe> effects;
};

class Recipe {
 public:
  // The layers every stage song has, in the order the game's stickers use them.
  static const std::vector<std::string>& StageLayers();
  // A stage song has exactly the stage layers and loops in at most about six seconds; other songs
  // (the menu music) name their own layers and give each a level.
  static SongRecipe LoadSong(const std::filesystem::path& path, bool stage);
  // A set of one-shot sounds with exactly these names (the effects, or the music cues).
  static SfxSetRecipe LoadSfx(const std::filesystem::path& path, const std::vector<std::string>& names);
  static SfxSetRecipe LoadSfx(const std::filesystem::path& path) { return LoadSfx(path, EffectNames()); }
  // The sound effects the game plays.
  static const std::vector<std::string>& EffectNames();
  // The short music cues of the result screens: the result jingle and the stage-clear fanfare.
  static const std::vector<std::string>& CueNames();
};

}  // namespace musicgen
