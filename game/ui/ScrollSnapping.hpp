/*
 * Holds the paging state shared by layout, dragging and easing: LerpToPage sets a target and
 * OnFrame moves towards it, while SetPage jumps at once.
 */
#pragma once
// A paged horizontal scroll view that eases to whole pages, with page indicators.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/assets/Reflect.hpp"
#include "engine/render/SpriteAsset.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"

namespace game {

class ScrollSnapping : public engine::Behaviour {
 public:
  static constexpr int START_PAGE = 0;
  // Share of the remaining distance covered per second, before the cap in OnFrame.
  static constexpr float DECELERATE_RATE = 10.0f;

  // One indicator per page, in page order; empty entries are skipped.
  std::vector<engine::Ref<engine::Image>> currPage;
  std::vector<std::shared_ptr<engine::SpriteAsset>> pageImg;
  ENGINE_REFLECT(ScrollSnapping, currPage, pageImg)

  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<engine::RectTransform> scrollRectInRect;
  engine::Ref<engine::RectTransform> container;
  int pageCount = 0;
  int currentPage = 0;
  bool isLerp = false;
  glm::vec2 lerpTo{0.0f};
  // Container positions by page index, rebuilt by LayoutPages; only x is used as a target.
  std::vector<glm::vec2> pagePos;
  bool drag = false;
  // Container position at the first drag event, valid once drag is true.
  glm::vec2 startPos{0.0f};

  void OnFirstFrame() override;
  void OnFrame() override;
  void OnBeginDrag(const engine::PointerEvent& event) override;
  void OnDrag(const engine::PointerEvent& event) override;
  void OnEndDrag(const engine::PointerEvent& event) override;
  void NextChoice();
  void PrevChoice();
  void SetPage(int page);
  void LerpToPage(int page);
  int NearestPage() const;
  void UpdateIndicators();

 private:
  void LayoutPages();
};

}  // namespace game
