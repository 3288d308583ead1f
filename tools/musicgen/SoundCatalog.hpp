#pragma once
// Every sound the synthesiser can make, by the name recipes use, with the settings each accepts
// (a recipe naming an unknown sound or setting is an error, so typos do not pass silently).
#include <string>
#include <vector>

namespace musicgen {

enum class Sound {
  // Unpitched hits.
  KICK,
  SNARE,
  BRUSH,
  CLAP,
  HAT,
  OPEN_HAT,
  SHAKER,
  TAMBOURINE,
  CONGA,
  RIM,
  WOODBLOCK,
  COWBELL,
  TRIANGLE,
  JINGLE,
  SNAP,
  ZAP,
  BUBBLE,
  CHIRP,
  SQUEAK,
  SURF,
  // Pitched voices.
  PLUCK,
  EPIANO,
  PIANO,
  ORGAN,
  REED,
  MARIMBA,
  VIBES,
  GLOCK,
  CELESTA,
  MUSIC_BOX,
  KALIMBA,
  STEEL_DRUM,
  BELL,
  PAD,
  STRINGS,
  CHOIR,
  SUB_BASS,
  SYNTH_BASS,
  FM_BASS,
  SQUARE_LEAD,
  SAW_LEAD,
  FLUTE,
  WHISTLE,
  BLIP,
  CLAV,
  POP
};

struct SoundInfo {
  std::string name;
  Sound sound;
  bool pitched;
  std::vector<std::string> params;
};

class SoundCatalog {
 public:
  static const std::vector<SoundInfo>& All();
  // Null when no sound has this name.
  static const SoundInfo* Find(const std::string& name);
  static bool Accepts(const SoundInfo& info, const std::string& param);
};

}  // namespace musicgen
