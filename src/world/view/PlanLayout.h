// Where the cells of a plan go on the screen: whole pixels per cell, so the pixel-art symbols
// stay sharp, as large as fits a box; a plan too large for the box at the smallest readable
// cell shows the part around a cell of interest (the player) and scrolls with it.
#pragma once

#include <glm/glm.hpp>

#include <optional>

namespace Vellmarch
{
  struct PlanLayout
  {
    // The part of the plan shown, in cells.
    glm::ivec2 firstCell{0, 0};
    glm::ivec2 cells{0, 0};
    // Top-left corner of firstCell on the screen, and a cell's edge, in pixels.
    glm::vec2 origin{0.0f};
    float cellSize = 0.0f;

    // The screen position of a cell's top-left corner.
    glm::vec2 PositionOf(glm::ivec2 cell) const { return origin + glm::vec2(cell - firstCell) * cellSize; }
    bool Shows(glm::ivec2 cell) const
    {
      return glm::all(glm::greaterThanEqual(cell, firstCell)) && glm::all(glm::lessThan(cell, firstCell + cells));
    }
    // The cell shown under a screen position, if any.
    std::optional<glm::ivec2> CellAt(glm::vec2 pixel) const
    {
      if (cellSize <= 0.0f)
        return std::nullopt;
      const glm::ivec2 cell = firstCell + glm::ivec2(glm::floor((pixel - origin) / cellSize));
      if (!Shows(cell))
        return std::nullopt;
      return cell;
    }
  };

  // Fits a plan of planCells into the box, centred in it. The cell edge is the largest whole
  // number of pixels up to largestCell at which the whole plan fits; above symbolSize it is a
  // whole multiple of it, so every texel covers the same number of pixels. Below smallestCell
  // the plan keeps smallestCell and shows the part around focus.
  PlanLayout FitPlan(glm::ivec2 planCells, glm::vec2 boxOrigin, glm::vec2 boxSize, float smallestCell,
                     float largestCell, int symbolSize, glm::ivec2 focus);
}
