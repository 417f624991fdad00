// The one validator of a level: what makes a grid playable, for every reader of levels.
// A level must hold exactly one player, at least one goal, no fewer blocks than goals, only
// the notation's characters, at most TextLevel::MaxSide rows and columns, a closed outer
// wall, every unplaced block and empty goal within the player's reach (a block on a goal may
// rest in a sealed pocket, as scenery), and its lights on distinct cells of the inside.
#pragma once

#include "world/level/LevelText.h"

#include <vector>

namespace Vellmarch::LevelCheck
{
  // Throws LevelProblem with the first fault found.
  void Check(const TextLevel& level);

  // The inside of a level: every cell the player or a block can reach, as a grid of
  // Width() x Height() flags (cell (x, y) at index x + y * width). Throws LevelProblem when
  // the outer wall is open, or an unplaced block or an empty goal lies out of reach, or a
  // placed block lies out in the open.
  std::vector<bool> InsideCells(const TextLevel& level);

  // The sealed pockets beside the inside (same grid): cells walled off from both the player
  // and the outside, which are drawn as scenery.
  std::vector<bool> PocketCells(const TextLevel& level, const std::vector<bool>& inside);
}
