/*
 * Runs the pause screen and keeps its switches level with those of the settings screen. Init
 * copies the settings values in; later changes made while this screen is visible are passed on to
 * the matching settings toggle. Resume and Home leave through UIManager and do nothing while the
 * input gate is closed.
 */
#include "game/ui/UIPause.hpp"

#include "engine/core/Time.hpp"
#include "game/feedback/AudioManager.hpp"
#include "game/feedback/Chronos.hpp"
#include "game/ui/UIGameplay.hpp"
#include "game/ui/UIManager.hpp"
#include "game/ui/UISettings.hpp"

namespace game {

namespace {

// Gives null when the manager, the settings screen or the index is missing; callers then skip the
// mirroring.
engine::Toggle* SettingsToggle(std::size_t index) {
  UIManager* ui = UIManager::Instance();
  if (!ui || !ui->uiSettings || index >= ui->uiSettings->toggleData.size()) return nullptr;
  return ui->uiSettings->toggleData[index].toggle.Get();
}

}  // namespace

// Call it once, after UISettings::Init: another call would add every handler again. With fewer
// than three switches none is wired.
void UIPause::Init() {
  if (!anim) anim = GetObject()->GetComponent<engine::Animator>();
  if (resume) resume->onClick += ([this] { Resume(); });
  if (home) home->onClick += ([this] { Home(); });
  if (toggleData.size() < 3) return;
  if (toggleData[0].toggle) toggleData[0].toggle->onValueChanged += ([this](bool on) { Sound(on); });
  if (toggleData[1].toggle) toggleData[1].toggle->onValueChanged += ([this](bool on) { Music(on); });
  if (toggleData[2].toggle) toggleData[2].toggle->onValueChanged += ([this](bool on) { Vibrate(on); });
  for (std::size_t i = 0; i < 3; ++i)
    if (engine::Toggle* source = SettingsToggle(i); source && toggleData[i].toggle)
      toggleData[i].toggle->IsOn(source->IsOn());
}

void UIPause::Resume() {
  if (!UIManager::ActionAllowed()) return;
  Haptic(HAPTICS::LIGHT);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::ACCEPT);
  if (anim) anim->Play("Close");
  UIManager* ui = UIManager::Instance();
  if (!ui) return;
  ui->UIState(UISTATE::INGAME, 0.55f);
  UIGameplay* hud = ui->uiGameplay.Get();
  if (hud && hud->goToResult && hud->goToResult->GetObject()->ActiveInHierarchy()) {
    engine::Ref<UIGameplay> target(hud);
    // DrawingPhase is timed 0.01 s after the INGAME change, so that it follows EnableUIGameplay.
    Chronos::WaitOnRealtimeSecond(
        [target] {
          if (target) target->DrawingPhase();
        },
        0.56f);
  }
}

void UIPause::Home() {
  if (!UIManager::ActionAllowed()) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::DECLINE);
  Haptic(HAPTICS::LIGHT);
  // PAUSE left scaled time at zero and the MENU case of Apply does not restore it, so it is
  // restored here.
  engine::Time::TimeScale(1.0f);
  if (UIManager* ui = UIManager::Instance()) ui->StartTransition(false, false, 0.0f);
}

void UIPause::Sound(bool active) {
  // A hidden screen does not write back, so values set while it is inactive leave the settings
  // toggle alone.
  if (GetObject()->ActiveInHierarchy())
    if (engine::Toggle* mirror = SettingsToggle(0)) mirror->IsOn(active);
  if (toggleData.size() > 0) toggleData[0].Show(active, true);
}

void UIPause::Music(bool active) {
  if (GetObject()->ActiveInHierarchy())
    if (engine::Toggle* mirror = SettingsToggle(1)) mirror->IsOn(active);
  if (toggleData.size() > 1) toggleData[1].Show(active, true);
}

void UIPause::Vibrate(bool active) {
  if (GetObject()->ActiveInHierarchy()) {
    if (engine::Toggle* mirror = SettingsToggle(2)) mirror->IsOn(active);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::ACCEPT);
  }
  if (toggleData.size() > 2) toggleData[2].Show(active, true);
}

}  // namespace game
