// A level's plan straight from its text, as the plan view shows the map the level becomes:
// the walls in the colours of their rooms, floors, goals, blocks and the player's start, for
// a preview of a level that has not been built into a map.
#pragma once

#include "world/import/LevelStyle.h"
#include "world/level/LevelText.h"
#include "world/view/PlanTexture.h"

namespace Vellmarch
{
  // The level must be one the reader took (checked); throws LevelProblem as the map's
  // building would.
  PlanCells LevelPlanCells(const TextLevel& level, const LevelStyle& style);
}
