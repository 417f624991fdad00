// Where the cells of a plan go on the screen: whole pixels per cell, so the pixel-art symbols
// stay sharp, as large as fits a box; a plan too large for the box at the smallest readable
// cell shows the part around a cell of interest (the player) and scrolls with it. The plan
// may be turned by quarter turns so that a chosen way of it (the player's facing) points up;
// every conversion between the plan's cells and the screen goes through here.
#pragma once

#include "world/rules/Direction.h"

#include <glm/glm.hpp>

#include <optional>

namespace Vellmarch
{
  struct PlanLayout
  {
    // The whole plan, in its own cells, and the way of it drawn upwards.
    glm::ivec2 planCells{0, 0};
    Rules::Direction up = Rules::Direction::North;
    // The part shown, in cells of the plan as turned on the screen (the plan's own cells
    // when north is up).
    glm::ivec2 firstCell{0, 0};
    glm::ivec2 cells{0, 0};
    // Top-left corner of firstCell on the screen, and a cell's edge, in pixels.
    glm::vec2 origin{0.0f};
    float cellSize = 0.0f;

    // Quarter turns anticlockwise from the plan to the screen.
    int QuarterTurns() const { return Rules::IndexOf(up); }
    // The plan's size as turned on the screen.
    glm::ivec2 TurnedSize() const { return TurnedSize(planCells, up); }
    static glm::ivec2 TurnedSize(glm::ivec2 planCells, Rules::Direction up)
    {
      return Rules::IndexOf(up) % 2 == 0 ? planCells : glm::ivec2(planCells.y, planCells.x);
    }
    // A plan cell where it lies in the turned plan, and back.
    glm::ivec2 TurnedCell(glm::ivec2 cell) const;
    glm::ivec2 PlanCell(glm::ivec2 turned) const;
    // A step on the screen (x to the right, y down) as a step on the plan.
    glm::ivec2 PlanStep(glm::ivec2 screenStep) const;
    // Quarter turns clockwise from the screen's up to where a way of the plan points.
    int ScreenTurnsOf(Rules::Direction direction) const { return (Rules::IndexOf(direction) - QuarterTurns() + 4) % 4; }

    // The screen position of a plan cell's top-left corner as it lies on the screen.
    glm::vec2 PositionOf(glm::ivec2 cell) const { return origin + glm::vec2(TurnedCell(cell) - firstCell) * cellSize; }
    bool Shows(glm::ivec2 cell) const;
    // The plan cell shown under a screen position, if any.
    std::optional<glm::ivec2> CellAt(glm::vec2 pixel) const;
  };

  // Fits a plan of planCells, turned so that up points upwards, into the box, centred in it.
  // The cell edge is the largest whole number of pixels up to largestCell at which the whole
  // plan fits; above symbolSize it is a whole multiple of it, so every texel covers the same
  // number of pixels. Below smallestCell the plan keeps smallestCell and shows the part
  // around focus (a plan cell).
  PlanLayout FitPlan(glm::ivec2 planCells, glm::vec2 boxOrigin, glm::vec2 boxSize, float smallestCell,
                     float largestCell, int symbolSize, glm::ivec2 focus,
                     Rules::Direction up = Rules::Direction::North);
}
