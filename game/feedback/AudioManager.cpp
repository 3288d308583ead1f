#include "game/feedback/AudioManager.hpp"

#include "engine/assets/Resources.hpp"
#include "engine/platform/Haptics.hpp"
#include "game/core/Const.hpp"
#include "game/core/GameManager.hpp"
#include "game/gameplay/LevelController.hpp"

namespace game {

void Haptic(HAPTICS pattern) {
  engine::Haptics::Pattern(static_cast<int>(pattern));
}

void AudioManager::PlaySFX(SFX sfx) {
  constexpr std::size_t KEPT = 512;
  if (played_.size() >= KEPT) played_.erase(played_.begin());
  played_.push_back({sfx, false});
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->Sound() || !audioSourceSFX) return;
  int index = static_cast<int>(sfx);
  if (index < 0 || index >= static_cast<int>(SFXClip.size()) || !SFXClip[index]) return;
  audioSourceSFX->Clip(SFXClip[index]);
  audioSourceSFX->PlayOneShot(SFXClip[index]);
  played_.back().played = !audioSourceSFX->Mute();
}

void AudioManager::PlayBGM(BGM bgm) {
  int index = static_cast<int>(bgm);
  if (!audioSourceBGM || BGMClip.empty() || index < 0 || index >= static_cast<int>(BGMClip.size())) return;
  audioSourceBGM->Loop(true);
  audioSourceBGM->Clip(BGMClip[index]);
  audioSourceBGM->Play();
}

void AudioManager::MuteSound(bool sound) {
  if (audioSourceSFX) audioSourceSFX->Mute(sound);
  if (GameManager* gm = GameManager::Instance()) gm->Sound(!sound);
}

void AudioManager::MuteBGM(bool sound) {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  if (gm->LevelController()) gm->LevelController()->SetMuteBGM(!sound);
  gm->BGM(sound);
}

engine::Task AudioManager::LoadAudio(std::string path, ClipAction callback) {
  auto request = engine::Resources::LoadAsync<engine::AudioClip>(path);
  while (!request->IsDone()) co_await engine::NextPhysicsStep{};
  if (callback) callback(request->Get<engine::AudioClip>());
  co_await engine::NextPhysicsStep{};
}

engine::Task AudioManager::Preload() {
  std::shared_ptr<engine::AudioClip> holder;
  audioSourceSFX = GetObject()->AddComponent<engine::AudioSource>();
  audioSourceBGM = GetObject()->AddComponent<engine::AudioSource>();
  SFXClip.assign(Const::TOTAL_SFX, nullptr);
  BGMClip.assign(Const::TOTAL_BGM, nullptr);
  audioSourceSFX->Volume(0.75f);
  co_await engine::NextPhysicsStep{};
  static const char* NAMES[Const::TOTAL_SFX] = {"Accept", "Decline", "Win", "Lose", "Drag", "DragComplete"};
  for (int i = 0; i < Const::TOTAL_SFX; ++i) {
    holder = nullptr;
    co_await LoadAudio(Const::SFX_PATH + NAMES[i], [&holder](auto clip) { holder = clip; });
    SFXClip[i] = holder;
  }
  holder = nullptr;
  co_await LoadAudio(Const::BGM_PATH + "BGM", [&holder](auto clip) { holder = clip; });
  BGMClip[0] = holder;
}

}  // namespace game
