#pragma once
// The backward search of the generator: from every block on a goal it pulls blocks, breadth
// first, so the depth at which a position is first met is its fewest pushes to the goals.
// The farthest positions found make the starts of the generated levels.
#include "world/rules/Board.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Vellmarch::LevelGen
{
  struct PullStart
  {
    std::vector<int> blocks; // board cells, ascending
    int player = 0;          // a board cell; any cell of its region gives the same puzzle
    int pushes = 0;          // the fewest, exact: the depth of the breadth-first search
    int boxChanges = 0;      // along the pushes the search found
    int boxLines = 0;
  };

  struct PullSearchResult
  {
    std::optional<PullStart> best; // none when no position has every block off the goals
    uint64_t positions = 0;        // positions met
    bool complete = false;         // every position was met before the limit
  };

  // Searches from the board's goals, each holding a block, over at most maxPositions
  // positions, and picks among the deepest positions with no block on a goal the one with
  // the most box lines and box changes.
  PullSearchResult FindFarthestStart(const Rules::Board& board, uint64_t maxPositions);
}
