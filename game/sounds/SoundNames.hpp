#pragma once
// The game's sound effects and music cues, one list each. The game's enums and load tables and the
// generator's recipe names (tools/musicgen) are made from these lists, so a sound is added here
// and nowhere else. An entry is X(ENUM, "Name"): the game plays SFX::ENUM or CUE::ENUM from
// Audio/SFX/Name.ogg or Audio/BGM/Name.ogg, which the recipe "Name" of content/music/sfx.json or
// content/music/cues.json makes. Append new entries: the harness dump records effects by index.

#define GAME_SOUND_EFFECTS(X) \
  X(ACCEPT, "Accept")         \
  X(DECLINE, "Decline")       \
  X(WIN, "Win")               \
  X(LOSE, "Lose")             \
  X(DRAG, "Drag")             \
  X(DRAGCOMPLETE, "DragComplete")

// The result jingle as a result opens, the fanfare as a stage is cleared.
#define GAME_MUSIC_CUES(X) \
  X(JINGLE, "Jingle")      \
  X(FANFARE, "Fanfare")

// Helpers for the lists above: an enumerator and a name for each entry.
#define GAME_SOUND_ENUMERATOR(name, file) name,
#define GAME_SOUND_FILE(name, file) file,
