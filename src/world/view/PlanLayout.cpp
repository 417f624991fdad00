// Fitting a plan into a box in whole pixels, scrolled around a cell where it does not fit.
#include "world/view/PlanLayout.h"

#include <algorithm>
#include <cmath>

namespace Vellmarch
{
  namespace
  {
    // The first of count cells shown out of total, keeping focus in the middle where it can.
    int FirstShown(int total, int count, int focus)
    {
      return std::clamp(focus - count / 2, 0, std::max(0, total - count));
    }
  }

  PlanLayout FitPlan(glm::ivec2 planCells, glm::vec2 boxOrigin, glm::vec2 boxSize, float smallestCell,
                     float largestCell, int symbolSize, glm::ivec2 focus)
  {
    PlanLayout layout;
    const glm::vec2 cells = glm::max(glm::vec2(planCells), glm::vec2(1.0f));
    float cell = std::floor(std::min({boxSize.x / cells.x, boxSize.y / cells.y, largestCell}));
    if (symbolSize > 0 && cell > static_cast<float>(symbolSize))
      cell = std::floor(cell / static_cast<float>(symbolSize)) * static_cast<float>(symbolSize);
    layout.cellSize = std::max({cell, std::floor(smallestCell), 1.0f});

    const glm::ivec2 fitting(glm::max(glm::floor(boxSize / layout.cellSize), glm::vec2(1.0f)));
    layout.cells = glm::min(planCells, fitting);
    layout.firstCell = {FirstShown(planCells.x, layout.cells.x, focus.x),
                        FirstShown(planCells.y, layout.cells.y, focus.y)};
    const glm::vec2 shown = glm::vec2(layout.cells) * layout.cellSize;
    layout.origin = glm::floor(boxOrigin + (boxSize - shown) / 2.0f);
    return layout;
  }
}
