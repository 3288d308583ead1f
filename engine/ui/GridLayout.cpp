/*
 * Centres a grid of the active children that have a RectTransform by rewriting their anchors and
 * positions whenever Arrange runs.
 */
#include "engine/ui/GridLayout.hpp"

#include <algorithm>

#include "engine/ui/RectTransform.hpp"

namespace engine {

void GridLayout::Arrange() {
  std::vector<RectTransform*> cells;
  for (Object* child : GetObject()->Children())
    if (child->ActiveSelf())
      if (auto* rect = child->GetComponent<RectTransform>()) cells.push_back(rect);
  if (cells.empty()) return;
  int cols = std::max(1, columns);
  int count = static_cast<int>(cells.size());
  // Rounds up: 7 cells in 3 columns need (7 + 2) / 3 = 3 rows.
  int rows = (count + cols - 1) / cols;
  glm::vec2 step = cellSize + spacing;
  // The last cell has no spacing after it: three 200-unit cells with 20 between span 640, with
  // centres at -220, 0 and 220.
  float width = static_cast<float>(std::min(count, cols)) * step.x - spacing.x;
  float height = static_cast<float>(rows) * step.y - spacing.y;
  for (int i = 0; i < count; ++i) {
    int col = i % cols;
    int row = i / cols;
    RectTransform* rect = cells[static_cast<std::size_t>(i)];
    rect->anchorMin = rect->anchorMax = glm::vec2(0.5f);
    glm::vec2 centre(-width * 0.5f + cellSize.x * 0.5f + static_cast<float>(col) * step.x,
                     height * 0.5f - cellSize.y * 0.5f - static_cast<float>(row) * step.y);
    if (rect->anchoredPosition != centre) rect->SetAnchoredPosition(centre);
  }
}

}  // namespace engine
