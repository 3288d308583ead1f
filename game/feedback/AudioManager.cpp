/*
 * Loads the game's clips and plays them through three sources: effects, the menu loop and one-shot
 * cues. Preload creates the sources and fills the clip tables; until then the play methods find no
 * source and stay silent. OnFrame then follows the UI state, starting a cue when a result screen
 * opens and moving the loop's volume up or down. The settings are read from GameManager at the
 * time of use, so a change takes effect without a reload.
 */
#include "game/feedback/AudioManager.hpp"

#include <algorithm>

#include "engine/assets/Resources.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/Haptics.hpp"
#include "game/core/Const.hpp"
#include "game/core/GameManager.hpp"
#include "game/gameplay/LevelController.hpp"
#include "game/services/AdsZORManager.hpp"
#include "game/ui/UIManager.hpp"

namespace game {

void Haptic(HAPTICS pattern) {
  engine::Haptics::Pattern(static_cast<int>(pattern));
}

void AudioManager::PlaySFX(SFX sfx) {
  constexpr std::size_t KEPT = 512;
  if (played_.size() >= KEPT) played_.erase(played_.begin());
  // Recorded before the checks below, so a refused request is listed too, as not played. DEFAULT,
  // at 999, lies beyond the table and ends that way.
  played_.push_back({sfx, false});
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->Sound() || !audioSourceSFX) return;
  int index = static_cast<int>(sfx);
  if (index < 0 || index >= static_cast<int>(SFXClip.size()) || !SFXClip[index]) return;
  audioSourceSFX->Clip(SFXClip[index]);
  audioSourceSFX->PlayOneShot(SFXClip[index]);
  played_.back().played = !audioSourceSFX->Mute();
}

// Does not look at the music setting; OnFrame checks it before calling.
void AudioManager::PlayBGM(BGM bgm) {
  int index = static_cast<int>(bgm);
  if (!audioSourceBGM || BGMClip.empty() || index < 0 || index >= static_cast<int>(BGMClip.size())) return;
  audioSourceBGM->Loop(true);
  audioSourceBGM->Clip(BGMClip[index]);
  audioSourceBGM->Play();
}

void AudioManager::PlayCue(const std::shared_ptr<engine::AudioClip>& cue) {
  GameManager* gm = GameManager::Instance();
  // The page is muted for a full-screen advertisement, its cue with it.
  if (!cue || !audioSourceCue || !gm || !gm->BGM() || AdsZORManager::FullScreenAdShowing()) return;
  audioSourceCue->PlayOneShot(cue);
}

void AudioManager::OnFrame() {
  GameManager* gm = GameManager::Instance();
  UIManager* ui = UIManager::Instance();
  if (!audioSourceBGM || BGMClip.empty() || !BGMClip[0] || !gm || !gm->RecordLoaded() || !ui) return;
  const UISTATE state = ui->currState;
  if (static_cast<int>(state) != lastState_) {
    // The first state seen is only remembered: lastState_ is still -1, so no cue plays for a
    // screen that was already open when the music became ready.
    if (lastState_ >= 0) {
      if (state == UISTATE::RESULT) PlayCue(cueClip[static_cast<int>(CUE::JINGLE)]);
      if (state == UISTATE::FINALRESULT) PlayCue(cueClip[static_cast<int>(CUE::FANFARE)]);
    }
    lastState_ = static_cast<int>(state);
  }
  // Real time, so a frozen game does not hold the fade; in quickly enough to greet the player,
  // out a little faster so it clears the way for the level's own groove.
  constexpr float FADE_IN_SECONDS = 1.5f, FADE_OUT_SECONDS = 0.8f;
  const bool menu = state == UISTATE::MENU || state == UISTATE::LEAVE || state == UISTATE::SETTINGS ||
                    state == UISTATE::STAGESELECT;
  const bool heard = menu && gm->BGM();
  const float dt = engine::Time::UnscaledDeltaTime();
  float volume = audioSourceBGM->Volume();
  if (heard) {
    if (!audioSourceBGM->IsPlaying()) {
      // The local volume is cleared as well, because the fade step below adds to it: the loop
      // starts from silence, and a 0.03 s frame brings it to 0.02. A loop still fading out skips
      // this and rises from its current volume.
      volume = 0.0f;
      audioSourceBGM->Volume(0.0f);
      PlayBGM(BGM{0});
    }
    audioSourceBGM->Volume(std::min(1.0f, volume + dt / FADE_IN_SECONDS));
  } else if (audioSourceBGM->IsPlaying()) {
    volume = std::max(0.0f, volume - dt / FADE_OUT_SECONDS);
    audioSourceBGM->Volume(volume);
    // Stopping at silence makes the next visit to a menu start the loop through PlayBGM again.
    if (volume <= 0.0f) audioSourceBGM->Stop();
  }
}

// True means muted here, so the stored setting is the inverse. MuteBGM takes the opposite sense.
void AudioManager::MuteSound(bool sound) {
  if (audioSourceSFX) audioSourceSFX->Mute(sound);
  if (GameManager* gm = GameManager::Instance()) gm->Sound(!sound);
}

void AudioManager::MuteBGM(bool sound) {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  // The level takes a mute flag, hence the negation. The menu loop needs no call, since OnFrame
  // reads the stored setting and fades accordingly.
  if (gm->LevelController()) gm->LevelController()->SetMuteBGM(!sound);
  gm->BGM(sound);
}

// The callback runs before this task ends, so a caller that awaits it may capture its own locals
// by reference, as Preload and LoadMusic do. The path is taken by value because it must outlive
// the suspensions.
engine::Task AudioManager::LoadAudio(std::string path, ClipAction callback) {
  // In the browser the music arrives after the menu: a clip is loaded once it is there.
  while (engine::Resources::Arriving() && !engine::Resources::Exists<engine::AudioClip>(path))
    co_await engine::NextFrame{};
  auto request = engine::Resources::LoadAsync<engine::AudioClip>(path);
  while (!request->IsDone()) co_await engine::NextPhysicsStep{};
  if (callback) callback(request->Get<engine::AudioClip>());
  co_await engine::NextPhysicsStep{};
}

engine::Task AudioManager::Preload() {
  std::shared_ptr<engine::AudioClip> holder;
  audioSourceSFX = GetObject()->AddComponent<engine::AudioSource>();
  audioSourceBGM = GetObject()->AddComponent<engine::AudioSource>();
  audioSourceCue = GetObject()->AddComponent<engine::AudioSource>();
  // Full size from the start, so an effect requested while loading finds an empty slot and is
  // skipped.
  SFXClip.assign(SFX_FILES.size(), nullptr);
  BGMClip.assign(Const::TOTAL_BGM, nullptr);
  audioSourceSFX->Volume(0.75f);
  co_await engine::NextPhysicsStep{};
  for (std::size_t i = 0; i < SFX_FILES.size(); ++i) {
    holder = nullptr;
    co_await LoadAudio(Const::SFX_PATH + SFX_FILES[i], [&holder](auto clip) { holder = clip; });
    SFXClip[i] = holder;
  }
  // In the browser the music may still be on its way: the menu opens without waiting for it.
  if (engine::Resources::Arriving() && !engine::Resources::Exists<engine::AudioClip>(Const::BGM_PATH + "BGM"))
    StartTask(LoadMusic());
  else
    co_await LoadMusic();
}

engine::Task AudioManager::LoadMusic() {
  std::shared_ptr<engine::AudioClip> holder;
  co_await LoadAudio(Const::BGM_PATH + "BGM", [&holder](auto clip) { holder = clip; });
  // Filling this slot lets OnFrame start the menu loop while the cues are still loading; a cue
  // that is not there yet is ignored by PlayCue.
  BGMClip[0] = holder;
  for (std::size_t i = 0; i < CUE_FILES.size(); ++i) {
    holder = nullptr;
    co_await LoadAudio(Const::BGM_PATH + CUE_FILES[i], [&holder](auto clip) { holder = clip; });
    cueClip[i] = holder;
  }
}

}  // namespace game
