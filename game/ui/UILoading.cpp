/*
 * Cycles the caption through four steps of 0.75 s, then starts a new round as a fresh task.
 */
#include "game/ui/UILoading.hpp"

namespace game {

void UILoading::OnFirstFrame() {
  anim = GetObject()->GetComponent<engine::Animator>();
  StartTask(LoadingText());
}

engine::Task UILoading::LoadingText() {
  for (const char* caption : {"LOADING", "LOADING.", "LOADING..", "LOADING..."}) {
    if (loading) loading->text = caption;
    co_await engine::Seconds{0.75};
  }
  StartTask(LoadingText());
}

void UILoading::FadeAnimation() {
  StartTask(Close());
}

engine::Task UILoading::Close() {
  if (anim) anim->Play("Close");
  // Leaves time for the Close animation before the object goes inactive.
  co_await engine::Seconds{0.67};
  GetObject()->SetActive(false);
}

}  // namespace game
