/*
 * Connects the switches and the accept button, then applies each change, passes it on and reports
 * it to both analytics services. A change made while this screen is active is also copied to the
 * pause screen's toggle at the same index. One that arrives while the screen is hidden skips that
 * copy and the accept sound but is still applied and reported.
 */
#include "game/ui/UISettings.hpp"

#include "engine/platform/Haptics.hpp"
#include "game/core/GameManager.hpp"
#include "game/feedback/AudioManager.hpp"
#include "game/services/AnalyticsManager.hpp"
#include "game/services/SDKController.hpp"
#include "game/ui/UIManager.hpp"
#include "game/ui/UIPause.hpp"

namespace game {

namespace {

void PlayAccept() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::ACCEPT);
}

// The value goes out as text, "1" for on and "0" for off, and each service is tried on its own, so
// one being absent does not hold back the other.
void Report(const char* name, bool active) {
  const char* value = active ? "1" : "0";
  if (AnalyticsManager* analytics = AnalyticsManager::Instance())
    analytics->SendAppsFlyerAnalytics(name, name, value);
  if (SDKController* sdk = SDKController::Instance()) sdk->SendFirebaseAnalytics(name, name, value);
}

// Null when there is no manager, no pause screen or no entry at this index, so callers test the
// result before writing to it.
engine::Toggle* PauseToggle(std::size_t index) {
  UIManager* ui = UIManager::Instance();
  if (!ui || !ui->uiPause || index >= ui->uiPause->toggleData.size()) return nullptr;
  return ui->uiPause->toggleData[index].toggle.Get();
}

}  // namespace

void UISettings::Init() {
  if (!anim) anim = GetObject()->GetComponent<engine::Animator>();
  if (accept) accept->onClick += ([this] { Accept(); });
  // With fewer than three entries no switch is connected or given its saved value, though the
  // accept button is already wired by then.
  if (toggleData.size() < 3) return;
  if (toggleData[0].toggle) toggleData[0].toggle->onValueChanged += ([this](bool on) { Sound(on); });
  if (toggleData[1].toggle) toggleData[1].toggle->onValueChanged += ([this](bool on) { Music(on); });
  if (toggleData[2].toggle) toggleData[2].toggle->onValueChanged += ([this](bool on) { Vibrate(on); });
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  bool values[3] = {gm->Sound(), gm->BGM(), gm->Vibrate()};
  for (int i = 0; i < 3; ++i)
    if (toggleData[i].toggle) toggleData[i].toggle->IsOn(values[i]);
}

void UISettings::Accept() {
  // The gate comes first so that a refused press gives no haptic, sound or closing animation.
  if (!UIManager::ActionAllowed()) return;
  Haptic(HAPTICS::LIGHT);
  PlayAccept();
  if (anim) anim->Play("Close");
  if (UIManager* ui = UIManager::Instance()) ui->UIState(UISTATE::MENU, 0.58f);
}

void UISettings::Sound(bool active) {
  bool shown = GetObject()->ActiveInHierarchy();
  Haptic(HAPTICS::LIGHT);
  if (shown)
    if (engine::Toggle* mirror = PauseToggle(0)) mirror->IsOn(active);
  if (toggleData.size() > 0) toggleData[0].Show(active, false);
  if (AudioManager* audio = AudioManager::Instance()) audio->MuteSound(!active);
  Report("SFX", active);
  if (shown) PlayAccept();
}

void UISettings::Music(bool active) {
  bool shown = GetObject()->ActiveInHierarchy();
  if (shown) PlayAccept();
  Haptic(HAPTICS::LIGHT);
  if (shown)
    if (engine::Toggle* mirror = PauseToggle(1)) mirror->IsOn(active);
  if (toggleData.size() > 1) toggleData[1].Show(active, false);
  if (AudioManager* audio = AudioManager::Instance()) audio->MuteBGM(active);
  Report("BGM", active);
}

void UISettings::Vibrate(bool active) {
  bool shown = GetObject()->ActiveInHierarchy();
  // Requested before the new value is applied below, so this haptic is issued under the previous
  // setting.
  Haptic(HAPTICS::LIGHT);
  if (shown)
    if (engine::Toggle* mirror = PauseToggle(2)) mirror->IsOn(active);
  if (toggleData.size() > 2) toggleData[2].Show(active, false);
  if (GameManager* gm = GameManager::Instance()) gm->Vibrate(active);
  engine::Haptics::Enabled(active);
  Report("Vibrate", active);
  if (shown) PlayAccept();
}

}  // namespace game
