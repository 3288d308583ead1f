/*
 * Reads the JSON recipes into the structs the generator renders from, checking them before any
 * sound is made. Recipe::LoadSong parses a stage or a menu song and hands its layers down through
 * ReadLayer to ReadVoice; Recipe::LoadSfx does the same for the set of effects. Both go through a
 * Reader, which holds the path of the recipe and turns a broken rule into a std::runtime_error
 * naming that path and the place inside it. The order matters in LoadSong: timing and chords come
 * first, because the voices are checked against the bar count and the finished Harmony.
 */
#include "tools/musicgen/Recipe.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "game/sounds/SoundNames.hpp"
#include "tools/musicgen/Audio.hpp"
#include "tools/musicgen/Harmony.hpp"

namespace musicgen {

namespace {

using nlohmann::json;

// Loudness of each stage layer alone, so that drums lead, the harmony sits under the melody and
// texture layers stay in the background whatever else is playing.
const std::map<std::string, double> STAGE_LEVELS = {
    {"drums", -18.0}, {"percussion", -25.0}, {"bass", -20.0}, {"chords", -22.0},
    {"lead", -20.0},  {"arpeggio", -24.5},   {"pad", -25.0},
};
// In seconds, compared with song.Seconds() in LoadSong for stages only; other songs are bound just
// by their tempo and bar ranges.
constexpr double MAX_STAGE_LOOP_SECONDS = 6.2;

// Checked access to the members of one recipe. It keeps no state but the path, so one const Reader
// serves a whole file; the place comes in as `where`, a dotted path such as
// "layers.bass.voices[0]" that callers extend as they descend.
class Reader {
 public:
  explicit Reader(std::string source) : source_(std::move(source)) {}

  // Never returns, so callers can go straight on after a failed check. The type matters too: a
  // std::runtime_error is not a std::invalid_argument, so a Fail inside the try blocks below
  // passes their handlers and is not wrapped a second time.
  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw std::runtime_error(source_ + ": " + where + ": " + what);
  }

  // Has to run before the members of an object are read: the getters treat an absent member as
  // "use the fallback", so without this check a misspelled name, or a value that is no object at
  // all, would quietly give defaults.
  void Keys(const json& object, const std::string& where, std::initializer_list<const char*> allowed) const {
    if (!object.is_object()) Fail(where, "expected an object");
    for (const auto& item : object.items()) {
      if (std::none_of(allowed.begin(), allowed.end(), [&](const char* key) { return item.key() == key; })) {
        Fail(where, "unknown member \"" + item.key() + "\"");
      }
    }
  }

  // Both limits are inclusive. The range applies only to a number found in the recipe; `fallback`
  // is returned unchecked, so callers must pass one that makes sense.
  double Number(const json& object, const char* key, double fallback, double low, double high,
                const std::string& where) const {
    if (!object.contains(key)) return fallback;
    const json& value = object.at(key);
    if (!value.is_number()) Fail(where, std::string("\"") + key + "\" must be a number");
    const double number = value.get<double>();
    // Written as a negated "inside" test, so a value that compares false with everything (NaN) is
    // refused as well.
    if (!(number >= low && number <= high)) {
      Fail(where, std::string("\"") + key + "\" must be between " + Format(low) + " and " + Format(high));
    }
    return number;
  }

  // Presence is tested first, so the 0.0 handed to Number is never the result, even where 0 lies
  // outside the range.
  double Required(const json& object, const char* key, double low, double high,
                  const std::string& where) const {
    if (!object.contains(key)) Fail(where, std::string("missing \"") + key + "\"");
    return Number(object, key, 0.0, low, high, where);
  }

  std::string Text(const json& object, const char* key, const std::string& fallback,
                   const std::string& where) const {
    if (!object.contains(key)) return fallback;
    if (!object.at(key).is_string()) Fail(where, std::string("\"") + key + "\" must be a string");
    return object.at(key).get<std::string>();
  }

  bool Flag(const json& object, const char* key, const std::string& where) const {
    if (!object.contains(key)) return false;
    if (!object.at(key).is_boolean()) Fail(where, std::string("\"") + key + "\" must be true or false");
    return object.at(key).get<bool>();
  }

  // Returns the catalogue's own entry by reference, not a copy: voices and notes store its
  // address, which must stay valid as long as the recipe does.
  const SoundInfo& Sound(const json& object, const std::string& where) const {
    const std::string name = Text(object, "sound", "", where);
    const SoundInfo* info = SoundCatalog::Find(name);
    if (info == nullptr) {
      // Lists every known name in the message, so a typo can be corrected without opening the
      // catalogue.
      std::string known;
      for (const SoundInfo& sound : SoundCatalog::All()) known += (known.empty() ? "" : ", ") + sound.name;
      Fail(where, "unknown sound \"" + name + "\" (known: " + known + ")");
    }
    return *info;
  }

  // Holds only the settings the recipe names. The rest stay absent, so that Params::Get falls back
  // to the default of the sound that asks. Names are checked against the sound, values only for
  // being numbers, not for range.
  Params SoundParams(const json& object, const SoundInfo& sound, const std::string& where) const {
    std::map<std::string, double> values;
    if (!object.contains("params")) return Params(values);
    const json& params = object.at("params");
    if (!params.is_object()) Fail(where, "\"params\" must be an object");
    for (const auto& item : params.items()) {
      if (!SoundCatalog::Accepts(sound, item.key())) {
        Fail(where, "sound \"" + sound.name + "\" has no setting \"" + item.key() + "\"");
      }
      if (!item.value().is_number()) Fail(where, "setting \"" + item.key() + "\" must be a number");
      values[item.key()] = item.value().get<double>();
    }
    return Params(values);
  }

  // A missing block, or a missing member of it, keeps the default ReverbSettings value, which is
  // why each current value is passed as its own fallback.
  ReverbSettings Reverb(const json& parent, const std::string& where) const {
    ReverbSettings settings;
    if (!parent.contains("reverb")) return settings;
    const json& object = parent.at("reverb");
    const std::string here = where + ".reverb";
    Keys(object, here, {"size", "damping", "preDelay"});
    settings.size = Number(object, "size", settings.size, 0.0, 1.0, here);
    settings.damping = Number(object, "damping", settings.damping, 0.0, 1.0, here);
    settings.preDelay = Number(object, "preDelay", settings.preDelay, 0.0, 0.2, here);
    return settings;
  }

 private:
  // Shortens a limit for messages. std::to_string writes six decimals, so 0.05 arrives as
  // "0.050000" and leaves as "0.05", while 100 goes from "100.000000" to "100." to "100". The
  // decimal point stops the erase, which keeps the zeros of 100 itself.
  static std::string Format(double value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
  }

  std::string source_;
};

// Parse errors are rethrown with the path in front, since the library's message knows only the
// position in the text.
json ReadJson(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path.string() + ": cannot open");
  try {
    return json::parse(in);
  } catch (const json::parse_error& error) {
    throw std::runtime_error(path.string() + ": " + error.what());
  }
}

// Needs song.bars already set and a finished `harmony`; the rest of `song` is not used. Pattern
// and note errors arrive as std::invalid_argument without a place, and are passed on through Fail
// to add it.
VoiceRecipe ReadVoice(const Reader& reader, const json& object, const Harmony& harmony,
                      const SongRecipe& song, const std::string& where) {
  reader.Keys(object, where,
              {"sound", "hits", "notes", "mode", "octave", "center", "gain", "reverb", "delay", "bars",
               "gate", "strum", "glide", "spread", "rootBelow", "params"});
  VoiceRecipe voice;
  voice.sound = &reader.Sound(object, where);
  voice.params = reader.SoundParams(object, *voice.sound, where);
  const bool hits = object.contains("hits"), notes = object.contains("notes");
  // Equal flags mean both or neither were given. From here on `hits` alone tells which of the two
  // is present.
  if (hits == notes) reader.Fail(where, "give exactly one of \"hits\" and \"notes\"");
  // Hits belong to unpitched sounds and notes to pitched ones, so equal values are a mismatch: a
  // pitched sound with "hits" is told that it plays "notes".
  if (hits == voice.sound->pitched) {
    reader.Fail(where, "sound \"" + voice.sound->name + "\" plays " + (hits ? "\"notes\"" : "\"hits\""));
  }
  const std::string text = reader.Text(object, hits ? "hits" : "notes", "", where);
  try {
    voice.pattern = hits ? Pattern::ParseHits(text) : Pattern::ParseNotes(text);
  } catch (const std::invalid_argument& error) {
    reader.Fail(where, error.what());
  }
  const std::string mode = reader.Text(object, "mode", "scale", where);
  if (mode != "scale" && mode != "chord") reader.Fail(where, "\"mode\" is \"scale\" or \"chord\"");
  voice.chordTones = mode == "chord";
  // The range is checked on the number as written, then the cast drops any fraction: 4.7 becomes
  // octave 4.
  voice.octave = static_cast<int>(reader.Number(object, "octave", 4, 1, 7, where));
  voice.center = reader.Number(object, "center", 60, 24, 100, where);
  // Recipes give gain in decibels, and the limits of -60 and 12 apply to that figure; the struct
  // holds the converted factor.
  voice.gain = DbToGain(reader.Number(object, "gain", 0, -60, 12, where));
  voice.reverb = reader.Number(object, "reverb", 0, 0, 1, where);
  voice.delay = reader.Number(object, "delay", 0, 0, 1, where);
  voice.bars = reader.Number(object, "bars", 0, 0, song.bars, where);
  voice.gate = reader.Number(object, "gate", 1, 0.05, 1, where);
  voice.strum = reader.Number(object, "strum", 0, 0, 0.1, where);
  voice.glide = reader.Number(object, "glide", 0, 0, 0.5, where);
  voice.spread = reader.Flag(object, "spread", where);
  voice.rootBelow = reader.Flag(object, "rootBelow", where);

  // A voice's own cycle must fit the loop a whole number of times. In a 4-bar song 0.5 gives 8
  // repeats and passes, while 1.5 gives 2.67 and fails. The tolerance absorbs rounding in the
  // division; the default 0 skips the test and so never divides by zero.
  if (voice.bars > 0.0) {
    const double repeats = song.bars / voice.bars;
    if (std::fabs(repeats - std::round(repeats)) > 1e-9) reader.Fail(where, "\"bars\" must divide the loop");
  }
  // A trial run: each note is resolved once and the result dropped, only to bring out a bad token
  // while its place in the recipe is still known. Hits carry no notes to resolve.
  if (!hits) {
    for (const PatternEvent& event : voice.pattern.events) {
      const bool chord = event.token == "c" || event.token == "u";
      if (chord && !voice.chordTones) reader.Fail(where, "chord tokens need \"mode\": \"chord\"");
      // "c" and "u" stand for the whole chord, so there is no single tone to look up.
      if (chord) continue;
      try {
        if (voice.chordTones) {
          // Tried on the first chord only, since the aim is to test the token, not to find the
          // pitch.
          harmony.ChordNote(event.token, harmony.ChordAt(0), voice.center);
        } else {
          harmony.ScaleNote(event.token, voice.octave);
        }
      } catch (const std::invalid_argument& error) {
        reader.Fail(where, error.what());
      }
    }
  }
  return voice;
}

// `stage` decides where the level comes from: stage layers have fixed names with a default each,
// while layers of other songs are named freely and must state their own.
LayerRecipe ReadLayer(const Reader& reader, const std::string& name, const json& object,
                      const Harmony& harmony, const SongRecipe& song, bool stage) {
  const std::string where = "layers." + name;
  reader.Keys(object, where, {"level", "lowpass", "highpass", "delay", "voices"});
  LayerRecipe layer;
  layer.name = name;
  if (stage) {
    // The table is consulted even when the recipe gives a level, and at() throws for a name it
    // lacks. A layer added to StageLayers() therefore needs an entry in STAGE_LEVELS too.
    layer.level = reader.Number(object, "level", STAGE_LEVELS.at(name), -60, 0, where);
  } else {
    layer.level = reader.Required(object, "level", -60, 0, where);
  }
  layer.lowpass = reader.Number(object, "lowpass", 0, 0, 20000, where);
  layer.highpass = reader.Number(object, "highpass", 0, 0, 2000, where);
  if (object.contains("delay")) {
    const json& delay = object.at("delay");
    const std::string here = where + ".delay";
    reader.Keys(delay, here, {"beats", "feedback", "tone"});
    layer.delay.beats = reader.Number(delay, "beats", layer.delay.beats, 0.125, 4, here);
    layer.delay.feedback = reader.Number(delay, "feedback", layer.delay.feedback, 0, 0.8, here);
    layer.delay.tone = reader.Number(delay, "tone", layer.delay.tone, 200, 16000, here);
  }
  // The order of the tests matters: at("voices") throws an error without a place when the member
  // is missing, so contains() has to come first.
  if (!object.contains("voices") || !object.at("voices").is_array() || object.at("voices").empty()) {
    reader.Fail(where, "needs a list of \"voices\"");
  }
  const json& voices = object.at("voices");
  for (std::size_t i = 0; i < voices.size(); ++i) {
    layer.voices.push_back(
        ReadVoice(reader, voices[i], harmony, song, where + ".voices[" + std::to_string(i) + "]"));
  }
  return layer;
}

}  // namespace

// Both the set of names a stage must have and the order in which LoadSong stores them.
const std::vector<std::string>& Recipe::StageLayers() {
  static const std::vector<std::string> layers = {"drums", "percussion", "bass", "chords",
                                                  "lead",  "arpeggio",   "pad"};
  return layers;
}

// Expanded from the list in the game's own header, so the names here follow that list without a
// second copy to maintain.
const std::vector<std::string>& Recipe::EffectNames() {
  static const std::vector<std::string> names = {GAME_SOUND_EFFECTS(GAME_SOUND_FILE)};
  return names;
}

const std::vector<std::string>& Recipe::CueNames() {
  static const std::vector<std::string> names = {GAME_MUSIC_CUES(GAME_SOUND_FILE)};
  return names;
}

// `stage` narrows the tempo range, limits the length of the loop and demands exactly the layers of
// StageLayers(); otherwise any layer names will do, as long as there is at least one.
SongRecipe Recipe::LoadSong(const std::filesystem::path& path, bool stage) {
  const json root = ReadJson(path);
  const Reader reader(path.string());
  reader.Keys(root, "song",
              {"theme", "tempo", "key", "scale", "bars", "beatsPerBar", "swing", "swingUnit", "seed",
               "chords", "reverb", "humanize", "loudness", "layers", "base"});
  SongRecipe song;
  song.source = path.string();
  song.theme = reader.Text(root, "theme", "", "song");
  song.tempo = reader.Required(root, "tempo", stage ? 90 : 60, stage ? 128 : 160, "song");
  song.key = reader.Text(root, "key", song.key, "song");
  song.scale = reader.Text(root, "scale", song.scale, "song");
  song.bars = static_cast<int>(reader.Required(root, "bars", 1, 16, "song"));
  song.beatsPerBar = static_cast<int>(reader.Number(root, "beatsPerBar", 4, 2, 7, "song"));
  song.swing = reader.Number(root, "swing", 0, 0, 0.5, "song");
  song.swingUnit = reader.Number(root, "swingUnit", 0.5, 0.125, 1, "song");
  // A double holds whole numbers up to 1e9 exactly, so a whole seed survives the trip through
  // Number unchanged.
  song.seed = static_cast<std::uint64_t>(reader.Number(root, "seed", 1, 0, 1e9, "song"));
  song.reverb = reader.Reverb(root, "song");
  song.loudness = reader.Number(root, "loudness", song.loudness, -40, -6, "song");
  if (root.contains("humanize")) {
    const json& humanize = root.at("humanize");
    reader.Keys(humanize, "song.humanize", {"timing", "velocity"});
    song.humanizeTiming = reader.Number(humanize, "timing", song.humanizeTiming, 0, 0.03, "song.humanize");
    song.humanizeVelocity =
        reader.Number(humanize, "velocity", song.humanizeVelocity, 0, 0.3, "song.humanize");
  }
  if (!root.contains("chords") || !root.at("chords").is_array())
    reader.Fail("song", "needs a list of \"chords\"");
  // Only the type is checked here; the symbols get their meaning in the Harmony constructor below.
  for (const json& chord : root.at("chords")) {
    if (!chord.is_string()) reader.Fail("song.chords", "chords are strings");
    song.chords.push_back(chord.get<std::string>());
  }
  // Can only be asked once tempo, bars and beatsPerBar are filled in.
  if (stage && song.Seconds() > MAX_STAGE_LOOP_SECONDS) {
    reader.Fail("song", "a stage loop must last at most " + std::to_string(MAX_STAGE_LOOP_SECONDS) + " s");
  }
  // Harmony has no default constructor, yet it must be built inside the try and outlive it; the
  // pointer allows both.
  std::unique_ptr<Harmony> harmony;
  try {
    harmony = std::make_unique<Harmony>(song.key, song.scale, song.chords);
  } catch (const std::invalid_argument& error) {
    reader.Fail("song", error.what());
  }

  if (!root.contains("layers") || !root.at("layers").is_object())
    reader.Fail("song", "needs an object \"layers\"");
  const json& layers = root.at("layers");
  if (stage) {
    // Two passes: this one refuses names that are not stage layers, the next demands each stage
    // layer. The second walks StageLayers() rather than the file because the JSON library keeps
    // members sorted by name, which would put "arpeggio" before "drums".
    for (const auto& item : layers.items()) {
      const auto& names = StageLayers();
      if (std::find(names.begin(), names.end(), item.key()) == names.end()) {
        reader.Fail("layers", "unknown layer \"" + item.key() + "\"");
      }
    }
    for (const std::string& name : StageLayers()) {
      if (!layers.contains(name)) reader.Fail("layers", "missing layer \"" + name + "\"");
      song.layers.push_back(ReadLayer(reader, name, layers.at(name), *harmony, song, true));
    }
    if (root.contains("base")) {
      const json& base = root.at("base");
      reader.Keys(base, "base", {"layers", "gain"});
      if (!base.contains("layers") || !base.at("layers").is_array() || base.at("layers").empty())
        reader.Fail("base", "needs a list of \"layers\"");
      for (const json& layer : base.at("layers")) {
        const auto& names = StageLayers();
        // is_string() must come first, as get<std::string>() on another type throws an error that
        // does not name the place.
        if (!layer.is_string() ||
            std::find(names.begin(), names.end(), layer.get<std::string>()) == names.end())
          reader.Fail("base", "names stage layers");
        song.baseLayers.push_back(layer.get<std::string>());
      }
      song.baseGain = reader.Number(base, "gain", song.baseGain, -40, 0, "base");
    }
  } else {
    // Layers come in the library's alphabetical order of names, whatever their order in the file.
    for (const auto& item : layers.items()) {
      song.layers.push_back(ReadLayer(reader, item.key(), item.value(), *harmony, song, false));
    }
    if (song.layers.empty()) reader.Fail("layers", "no layers");
  }
  return song;
}

// The recipe must define exactly the effects in `names`, no more and no fewer. The result follows
// the order of `names`, so position i of the set belongs to names[i].
SfxSetRecipe Recipe::LoadSfx(const std::filesystem::path& path, const std::vector<std::string>& names) {
  const json root = ReadJson(path);
  const Reader reader(path.string());
  reader.Keys(root, "effects", {"loudness", "peak", "reverb", "effects"});
  SfxSetRecipe set;
  set.source = path.string();
  set.loudness = reader.Number(root, "loudness", set.loudness, -40, -6, "effects");
  set.peak = reader.Number(root, "peak", set.peak, -20, -1, "effects");
  set.reverb = reader.Reverb(root, "effects");
  if (!root.contains("effects") || !root.at("effects").is_object())
    reader.Fail("effects", "needs an object \"effects\"");
  const json& effects = root.at("effects");
  for (const auto& item : effects.items()) {
    if (std::find(names.begin(), names.end(), item.key()) == names.end()) {
      reader.Fail("effects", "unknown effect \"" + item.key() + "\"");
    }
  }
  for (const std::string& name : names) {
    if (!effects.contains(name)) reader.Fail("effects", "missing effect \"" + name + "\"");
    const json& object = effects.at(name);
    const std::string where = "effects." + name;
    reader.Keys(object, where, {"length", "notes"});
    SfxRecipe effect;
    effect.name = name;
    // Read before the notes, because it is the upper limit for each note's "at": in an effect of
    // 0.5 s, a note at 0.6 is refused.
    effect.length = reader.Required(object, "length", 0.05, 4, where);
    if (!object.contains("notes") || !object.at("notes").is_array() || object.at("notes").empty()) {
      reader.Fail(where, "needs a list of \"notes\"");
    }
    const json& notes = object.at("notes");
    for (std::size_t i = 0; i < notes.size(); ++i) {
      const std::string here = where + ".notes[" + std::to_string(i) + "]";
      const json& n = notes[i];
      reader.Keys(n, here,
                  {"sound", "note", "from", "glide", "at", "length", "velocity", "gain", "reverb", "params"});
      SfxNote note;
      note.sound = &reader.Sound(n, here);
      note.params = reader.SoundParams(n, *note.sound, here);
      // Only std::invalid_argument from the note names is caught and given a place; the Fail calls
      // inside pass through untouched.
      try {
        if (note.sound->pitched) {
          if (!n.contains("note")) reader.Fail(here, "a pitched sound needs a \"note\"");
          note.note = Harmony::NoteNumber(reader.Text(n, "note", "", here));
          // Optional: without it note.from keeps the default of SfxNote.
          if (n.contains("from")) note.from = Harmony::NoteNumber(reader.Text(n, "from", "", here));
        } else if (n.contains("note") || n.contains("from")) {
          // Refused rather than ignored, so a pitch written for a drum does not silently have no
          // effect.
          reader.Fail(here, "an unpitched sound takes no \"note\"");
        }
      } catch (const std::invalid_argument& error) {
        reader.Fail(here, error.what());
      }
      note.glide = reader.Number(n, "glide", note.glide, 0.001, 1, here);
      note.at = reader.Number(n, "at", 0, 0, effect.length, here);
      note.length = reader.Number(n, "length", note.length, 0.005, 4, here);
      note.velocity = reader.Number(n, "velocity", note.velocity, 0, 1, here);
      note.gain = DbToGain(reader.Number(n, "gain", 0, -60, 12, here));
      note.reverb = reader.Number(n, "reverb", 0, 0, 1, here);
      effect.notes.push_back(note);
    }
    set.effects.push_back(effect);
  }
  return set;
}

}  // namespace musicgen
