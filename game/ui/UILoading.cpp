#include "game/ui/UILoading.hpp"

#include <string>

#include "engine/ui/RectTransform.hpp"

namespace game {

void UILoading::OnFirstFrame() {
  anim = GetObject()->GetComponent<engine::Animator>();
  caption_ = StartTask(LoadingText());
}

engine::Task UILoading::LoadingText() {
  for (;;) {
    Caption();
    co_await engine::Seconds{0.75};
    dots_ = (dots_ + 1) % 4;
  }
}

void UILoading::Caption() {
  if (!loading) return;
  if (offline_) {
    loading->text = "NEEDS A CONNECTION";
    return;
  }
  // The dots give way to the percentage: the caption's box holds one or the other.
  loading->text =
      percent_ >= 0 ? "LOADING " + std::to_string(percent_) + "%" : "LOADING" + std::string(dots_, '.');
}

void UILoading::Download(int percent, bool offline) {
  if (percent == percent_ && offline == offline_) return;
  percent_ = percent;
  offline_ = offline;
  Caption();
}

void UILoading::FadeAnimation() {
  percent_ = -1;
  offline_ = false;
  close_ = StartTask(Close());
}

void UILoading::Open() {
  GetObject()->SetActive(true);
  StopTask(close_);
  // The close animation's first pose is the open screen.
  if (anim && anim->Play("Close")) {
    anim->Advance(0.0f);
    anim->Stop();
  }
  if (!caption_.Running()) caption_ = StartTask(LoadingText());
  // The start-up caption stands where the bare word is centred, for its growing dots; a download's
  // caption, longer and not growing, is centred itself.
  if (loading) {
    loading->alignment = engine::Text::Alignment::MIDDLE_CENTER;
    if (auto* box = loading->GetObject()->GetComponent<engine::RectTransform>()) {
      box->pivot.x = 0.5f;
      box->anchoredPosition.x = 0.0f;
      box->sizeDelta.x = 1000.0f;
    }
  }
}

engine::Task UILoading::Close() {
  if (anim) anim->Play("Close");
  // Leaves time for the Close animation before the object goes inactive.
  co_await engine::Seconds{0.67};
  GetObject()->SetActive(false);
}

}  // namespace game
