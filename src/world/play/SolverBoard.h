// The map as the level solver reads it: its walls, goals, blocks and player at rest, with the
// blocks already pushed onto goals settled, as the game counts them. Shared by the hint and
// the dead-block check.
#pragma once

#include "Board.h"

#include <glm/glm.hpp>

#include <memory>

namespace Vellmarch
{
  class Map;

  // The map must be at rest. Throws the solver's LevelError for a map it cannot read.
  std::shared_ptr<const Tools::Board> SolverBoardOf(const Map& map);

  // Whether the cell holds a block (in its place or on a goal), and whether it is a goal.
  bool IsBlockCell(const Map& map, glm::ivec2 cell);
  bool IsGoalCell(const Map& map, glm::ivec2 cell);

  // The solver's number of a map cell.
  inline int SolverCell(const Tools::Board& board, glm::ivec2 cell)
  {
    return (cell.y + 1) * board.GetWidth() + cell.x + 1;
  }
}
