/*
 * Shows one stage's progress on its button and makes that stage the selected one when it is
 * pressed. EnableStageButton refreshes the look from the album and the game's current stage;
 * SelectStage stores the choice in the UIManager, which all stage buttons share.
 */
#include "game/ui/StageButton.hpp"

#include <algorithm>
#include <cmath>

#include "game/core/GameManager.hpp"
#include "game/feedback/AudioManager.hpp"
#include "game/ui/Album.hpp"
#include "game/ui/UIManager.hpp"

namespace game {

void StageButton::OnFirstFrame() {
  if (unlocked) unlocked->onClick += ([this] { SelectStage(); });
}

int StageButton::PagesDone(int stage, int recordStage, int kept) {
  // With the record at stage 3, stage 2 counts 3 pages even if the album keeps one, while stage 3
  // counts what is kept.
  return stage < recordStage ? 3 : std::clamp(kept, 0, 3);
}

void StageButton::EnableStageButton() {
  if (selectPanel) selectPanel->SetActive(false);
  GameManager* gm = GameManager::Instance();
  if (completed && gm) completed->SetActive(level < gm->Stage());
  const Album& album = Album::Current();
  const int done = PagesDone(level, gm ? gm->Stage() : 1, album.Done(level));
  if (caption) caption->text = done > 0 ? std::to_string(done) + "/3 DONE" : "STAGE";
  // The best match among the stage's scored pages, and its latest page (the last one kept).
  const AlbumPage* latest = nullptr;
  // Below zero means no scored page, so a best match of 0% still shows its badge.
  float best = -1.0f;
  for (const AlbumPage& page : album.Pages()) {
    if (page.stage != level) continue;
    if (page.scored) best = std::max(best, page.match);
    if (!latest || album.Serial(page) > album.Serial(*latest)) latest = &page;
  }
  if (matchBadge) matchBadge->SetActive(best >= 0.0f);
  if (matchText && best >= 0.0f) matchText->text = std::to_string(std::lround(best)) + "%";
  auto picture = latest ? album.Picture(*latest, 160) : nullptr;
  if (thumbFrame) thumbFrame->SetActive(picture != nullptr);
  if (thumbnail) thumbnail->sprite = picture;
  if (thumbNumber) thumbNumber->text = std::to_string(level);
}

void StageButton::SelectStage() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::ACCEPT);
  Haptic(HAPTICS::LIGHT);
  UIManager* ui = UIManager::Instance();
  if (!ui) return;
  // levelSelected counts from 1 and stageBtn from 0. The old panel is hidden before the new one is
  // shown, so pressing the selected stage again leaves its panel on.
  int previous = ui->levelSelected - 1;
  if (previous >= 0 && previous < Const::TOTAL_STAGE)
    if (StageButton* old = ui->stageBtn[previous].Get(); old && old->selectPanel)
      old->selectPanel->SetActive(false);
  if (selectPanel) selectPanel->SetActive(true);
  ui->levelSelected = level;
}

}  // namespace game
