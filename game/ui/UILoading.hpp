#pragma once
// The loading screen: an animated "LOADING" caption until the start-up closes it. It opens again
// over a level that waits for its download, with the download's percentage in the caption (or
// that it needs a connection), until the level is there.
#include "engine/anim/Animator.hpp"
#include "engine/assets/Reflect.hpp"
#include "engine/ui/Text.hpp"

namespace game {

class UILoading : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> loading;
  ENGINE_REFLECT(UILoading, loading)

  void OnFirstFrame() override;
  void FadeAnimation();
  // Opens the screen in its full pose (also while it is closing) to wait for a download.
  void Open();
  // What the caption says of the download: a percentage (-1 while unknown) or that it waits for the
  // network.
  void Download(int percent, bool offline);

 private:
  engine::Task LoadingText();
  engine::Task Close();
  void Caption();
  engine::Ref<engine::Animator> anim;
  engine::TaskHandle caption_, close_;
  int dots_ = 0;
  int percent_ = -1;
  bool offline_ = false;
};

}  // namespace game
