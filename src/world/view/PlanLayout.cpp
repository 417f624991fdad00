// Fitting a plan into a box in whole pixels, turned by quarter turns, scrolled around a cell
// where it does not fit.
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
      // Centres focus in the window, clamped so that the window stays inside the plan: total 20,
      // count 8 and focus 18 give 14, clamped to 12, showing cells 12 to 19; when count reaches
      // total, the upper bound is 0.
      return std::clamp(focus - count / 2, 0, std::max(0, total - count));
    }
  }

  glm::ivec2 PlanLayout::TurnedCell(glm::ivec2 cell) const
  {
    // An anticlockwise quarter turn takes the plan's east to the screen's up.
    const glm::ivec2 last = planCells - 1;
    // For a 5×3 plan turned once, the turned plan is 3×5 and the east-most cell (4, 0) lands at
    // (0, 0), on the top row.
    switch (QuarterTurns())
    {
    case 1:
      return {cell.y, last.x - cell.x};
    case 2:
      return last - cell;
    case 3:
      return {last.y - cell.y, cell.x};
    default:
      return cell;
    }
  }

  glm::ivec2 PlanLayout::PlanCell(glm::ivec2 turned) const
  {
    const glm::ivec2 last = planCells - 1;
    // The inverse of TurnedCell: for the same 5×3 plan turned once, (0, 0) goes back to (4, 0).
    switch (QuarterTurns())
    {
    case 1:
      return {last.x - turned.y, turned.x};
    case 2:
      return last - turned;
    case 3:
      return {turned.y, last.y - turned.x};
    default:
      return turned;
    }
  }

  glm::ivec2 PlanLayout::PlanStep(glm::ivec2 screenStep) const
  {
    // A zero step has no direction, so it is returned as it is.
    if (screenStep == glm::ivec2(0))
      return screenStep;
    // The screen's up is the plan's up, its right the way clockwise from that, and so on.
    const Rules::Direction onScreen = Rules::DirectionOfStep(screenStep.x, screenStep.y);
    // The plan's quarter turns are added to the screen direction's index, wrapping after four.
    const auto onPlan = static_cast<Rules::Direction>((Rules::IndexOf(onScreen) + QuarterTurns()) % 4);
    const Rules::Step step = Rules::StepOf(onPlan);
    return {step.dx, step.dy};
  }

  bool PlanLayout::Shows(glm::ivec2 cell) const
  {
    // Cells outside the plan are refused before turning, because TurnedCell could map them into
    // the shown window.
    if (!glm::all(glm::greaterThanEqual(cell, glm::ivec2(0))) || !glm::all(glm::lessThan(cell, planCells)))
      return false;
    const glm::ivec2 turned = TurnedCell(cell);
    return glm::all(glm::greaterThanEqual(turned, firstCell)) && glm::all(glm::lessThan(turned, firstCell + cells));
  }

  std::optional<glm::ivec2> PlanLayout::CellAt(glm::vec2 pixel) const
  {
    // A layout never fitted has a cell edge of 0, which the division below cannot take.
    if (cellSize <= 0.0f)
      return std::nullopt;
    // floor rounds towards negative infinity, so pixels left of or above origin give cells before
    // firstCell, and the check below refuses them.
    const glm::ivec2 turned = firstCell + glm::ivec2(glm::floor((pixel - origin) / cellSize));
    if (!glm::all(glm::greaterThanEqual(turned, firstCell)) || !glm::all(glm::lessThan(turned, firstCell + cells)))
      return std::nullopt;
    const glm::ivec2 cell = PlanCell(turned);
    if (!Shows(cell))
      return std::nullopt;
    return cell;
  }

  PlanLayout FitPlan(glm::ivec2 planCells, glm::vec2 boxOrigin, glm::vec2 boxSize, float smallestCell,
                     float largestCell, int symbolSize, glm::ivec2 focus, Rules::Direction up)
  {
    PlanLayout layout;
    layout.planCells = planCells;
    layout.up = up;
    const glm::ivec2 turnedCells = layout.TurnedSize();
    // At least one cell per axis, so an empty plan does not divide by zero.
    const glm::vec2 cells = glm::max(glm::vec2(turnedCells), glm::vec2(1.0f));
    // The largest whole-pixel edge at which both axes fit: a 300×200 box and a 40×10 turned plan
    // give min(7.5, 20, largestCell), floored to 7.
    float cell = std::floor(std::min({boxSize.x / cells.x, boxSize.y / cells.y, largestCell}));
    if (symbolSize > 0 && cell > static_cast<float>(symbolSize))
      cell = std::floor(cell / static_cast<float>(symbolSize)) * static_cast<float>(symbolSize);
    // smallestCell wins over the fit, so the plan may overrun the box and show only a part; the
    // edge is never below 1 pixel.
    layout.cellSize = std::max({cell, std::floor(smallestCell), 1.0f});

    // The cells that fit at the chosen edge, at least one per axis.
    const glm::ivec2 fitting(glm::max(glm::floor(boxSize / layout.cellSize), glm::vec2(1.0f)));
    layout.cells = glm::min(turnedCells, fitting);
    // The focus is clamped into the plan before turning; the max with 0 keeps an empty plan from
    // giving a negative upper bound.
    const glm::ivec2 turnedFocus = layout.TurnedCell(glm::clamp(focus, glm::ivec2(0), glm::max(planCells - 1, 0)));
    layout.firstCell = {FirstShown(turnedCells.x, layout.cells.x, turnedFocus.x),
                        FirstShown(turnedCells.y, layout.cells.y, turnedFocus.y)};
    const glm::vec2 shown = glm::vec2(layout.cells) * layout.cellSize;
    // Centres the shown cells in the box, floored so that cell edges fall on whole pixels.
    layout.origin = glm::floor(boxOrigin + (boxSize - shown) / 2.0f);
    return layout;
  }
}
