#pragma once
// Plays the game's short sound effects, owns the music channel and applies the sound and music
// settings. Haptics go straight to the haptics plug-in with a HAPTICS value.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "game/core/SingletonComponent.hpp"
#include "game/sounds/SoundNames.hpp"

namespace game {

// DEFAULT has no sound of its own: asking for it plays nothing.
enum class SFX : int { GAME_SOUND_EFFECTS(GAME_SOUND_ENUMERATOR) DEFAULT = 999 };
enum class CUE : int { GAME_MUSIC_CUES(GAME_SOUND_ENUMERATOR) };
// The file names under Audio/SFX/ and Audio/BGM/, by enum value.
inline constexpr std::array SFX_FILES = {GAME_SOUND_EFFECTS(GAME_SOUND_FILE)};
inline constexpr std::array CUE_FILES = {GAME_MUSIC_CUES(GAME_SOUND_FILE)};
enum class HAPTICS : int { LIGHT = 1, MEDIUM = 2, HEAVY = 3, SUCCESS = 4, WARNING = 5, FAILURE = 6 };
// An index into the music table; only 0 is valid.
enum class BGM : int {};

// Requests a haptic pattern from the haptics plug-in.
void Haptic(HAPTICS pattern);

class AudioManager : public SingletonComponent<AudioManager> {
 public:
  using ClipAction = std::function<void(std::shared_ptr<engine::AudioClip>)>;

  void PlaySFX(SFX sfx);
  void PlayBGM(BGM bgm);
  // Plays a short music cue once (the result jingle, the stage-clear fanfare) while music is on and
  // no full-screen advertisement shows.
  void PlayCue(const std::shared_ptr<engine::AudioClip>& cue);
  // The menu loop plays on the menu, its overlays and the stage select while music is on, fading
  // out into a level and back in after it; the result screens play their cue as they open.
  void OnFrame() override;
  // True mutes the sound effects (and stores the sound setting as off).
  void MuteSound(bool sound);
  // True turns the music (the stickers' beat tracks) on.
  void MuteBGM(bool sound);
  engine::Task LoadAudio(std::string path, ClipAction callback);
  engine::Task Preload();
  // The menu music and the result cues.
  engine::Task LoadMusic();

  // Every effect asked for and whether it played, oldest first (for the harness).
  struct Played {
    SFX sfx;
    bool played;
  };
  const std::vector<Played>& PlayedEffects() const { return played_; }

 private:
  std::vector<std::shared_ptr<engine::AudioClip>> SFXClip;
  std::vector<std::shared_ptr<engine::AudioClip>> BGMClip;
  engine::Ref<engine::AudioSource> audioSourceBGM;
  engine::Ref<engine::AudioSource> audioSourceSFX;
  std::vector<Played> played_;
  // The music cues, by CUE value.
  std::array<std::shared_ptr<engine::AudioClip>, CUE_FILES.size()> cueClip;
  engine::Ref<engine::AudioSource> audioSourceCue;
  int lastState_ = -1;
};

}  // namespace game
