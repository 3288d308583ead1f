/*
 * Spaces the pages evenly, remembers the container position that centres each one, and eases the
 * container there. Buttons and drags only choose a target through LerpToPage; OnFrame does the
 * moving, once the pointer is up. LayoutPages must run before a page is chosen, because it fills
 * pagePos, and it needs pageCount to be set already. Page numbers are clamped, so going past
 * either end stays on the end page.
 */
#include "game/ui/ScrollSnapping.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.hpp"
#include "engine/core/Time.hpp"

namespace game {

namespace {
constexpr float CONTENT_Y = 31.0f;
}

void ScrollSnapping::OnFirstFrame() {
  scrollRect = GetObject()->GetComponent<engine::ScrollRect>();
  scrollRectInRect = GetObject()->GetComponent<engine::RectTransform>();
  container = scrollRect ? scrollRect->content : nullptr;
  pageCount = container ? static_cast<int>(container->GetObject()->ChildCount()) : 0;
  isLerp = false;
  LayoutPages();
  SetPage(START_PAGE);
  // The container is already on the target here, so the first eased frame just snaps, clears
  // isLerp and stops the scroll view's own movement.
  LerpToPage(START_PAGE);
}

void ScrollSnapping::LayoutPages() {
  if (!container || !scrollRectInRect) return;
  // Pages sit one and a half view widths apart. With a width of 200 and three pages, step is 300
  // and total 900, so the pages go to x -300, 0 and 300 and pagePos holds 300, 0 and -300.
  int step = static_cast<int>(std::floor(scrollRectInRect->Rect().Width() * 1.5f));
  int total = pageCount * step;
  container->SetSize({static_cast<float>(total), container->sizeDelta.y});
  container->SetAnchoredPosition({static_cast<float>(total / 2), CONTENT_Y});
  pagePos.clear();
  int x = step / 2 - total / 2;
  for (engine::Object* page : container->GetObject()->Children()) {
    auto* rect = page->GetComponent<engine::RectTransform>();
    float y = rect ? rect->anchoredPosition.y : 0.0f;
    if (rect) rect->SetAnchoredPosition({static_cast<float>(x), y});
    // Negated because the container has to move opposite to a page's offset to bring that page to
    // the middle.
    pagePos.push_back({-static_cast<float>(x), -y});
    x += step;
  }
}

void ScrollSnapping::SetPage(int page) {
  // The inner max keeps the upper bound at 0 when there are no pages, as clamp needs low <= high.
  page = std::clamp(page, 0, std::max(0, pageCount - 1));
  if (container && page < static_cast<int>(pagePos.size()))
    container->SetAnchoredPosition({pagePos[page].x, CONTENT_Y});
  currentPage = page;
}

void ScrollSnapping::LerpToPage(int page) {
  page = std::clamp(page, 0, std::max(0, pageCount - 1));
  if (page < static_cast<int>(pagePos.size())) lerpTo = {pagePos[page].x, CONTENT_Y};
  isLerp = true;
  currentPage = page;
}

void ScrollSnapping::OnFrame() {
  if (!isLerp || engine::Input::GetPointer() || !container) return;
  // The cap at 1 stops a long frame from overshooting. At 1/30 s, t is about 0.33, so 300 units
  // from the target become 200.
  float t = std::min(engine::Time::DeltaTime() * DECELERATE_RATE, 1.0f);
  glm::vec2 from(container->anchoredPosition.x, CONTENT_Y);
  glm::vec2 next = from + (lerpTo - from) * t;
  container->SetAnchoredPosition(next);
  glm::vec2 d = next - lerpTo;
  // Squared distance, so the snap happens within half a unit; easing alone would only creep
  // closer.
  if (glm::dot(d, d) < 0.25f) {
    container->SetAnchoredPosition(lerpTo);
    isLerp = false;
    if (scrollRect) scrollRect->StopMovement();
  }
}

int ScrollSnapping::NearestPage() const {
  if (pagePos.empty() || !container) return currentPage;
  int best = 0;
  float bestDistance = INFINITY;
  for (std::size_t i = 0; i < pagePos.size(); ++i) {
    glm::vec2 d = pagePos[i] - container->anchoredPosition;
    float distance = glm::dot(d, d);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<int>(i);
    }
  }
  return best;
}

void ScrollSnapping::OnBeginDrag(const engine::PointerEvent&) {
  isLerp = false;
  drag = false;
}

void ScrollSnapping::OnDrag(const engine::PointerEvent&) {
  // The first drag event records the start position; later ones make the page nearest the
  // container current, which OnEndDrag then steps from.
  if (!drag) {
    drag = true;
    if (container) startPos = container->anchoredPosition;
  } else {
    LerpToPage(NearestPage());
  }
}

void ScrollSnapping::OnEndDrag(const engine::PointerEvent&) {
  // Dragging left lowers the container's x, so a positive difference means the next page.
  float moved = container ? startPos.x - container->anchoredPosition.x : 0.0f;
  LerpToPage(moved > 0 ? currentPage + 1 : currentPage - 1);
  UpdateIndicators();
}

void ScrollSnapping::NextChoice() {
  LerpToPage(currentPage + 1);
  UpdateIndicators();
}

void ScrollSnapping::PrevChoice() {
  LerpToPage(currentPage - 1);
  UpdateIndicators();
}

void ScrollSnapping::UpdateIndicators() {
  // Needs two sprites: 0 for the other pages, 1 for the current one.
  if (pageImg.size() < 2) return;
  for (auto& image : currPage)
    if (image) image->sprite = pageImg[0];
  if (currentPage >= 0 && currentPage < static_cast<int>(currPage.size()) && currPage[currentPage])
    currPage[currentPage]->sprite = pageImg[1];
}

}  // namespace game
