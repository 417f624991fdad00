// A solution the player brings for a level (pasted with it, or alone for a chosen level):
// checked move by move on the level, and only when it solves the level kept in the solution
// book and the bests under the level's identity. A failing solution keeps nothing.
#pragma once

#include "world/level/LevelText.h"
#include "world/rules/SolutionNotation.h"

#include <string_view>

namespace Vellmarch
{
  class MapBests;
  class SolutionBook;

  Rules::SolutionCheck CheckAndRecordSolution(const TextLevel& level, std::string_view solution, SolutionBook& book,
                                              MapBests& bests);
}
