// The map as the level solver reads it: its walls, goals, blocks and player at rest, with the
// blocks already pushed onto goals settled, as the game counts them. Shared by the hint and
// the dead-block check.
#pragma once

#include "world/rules/Board.h"

#include <glm/glm.hpp>

#include <memory>

namespace Vellmarch
{
  class Map;

  // The map must be at rest. Throws LevelProblem for a map that is no playable level.
  std::shared_ptr<const Rules::Board> SolverBoardOf(const Map& map);

  // The solver's number of a map cell.
  inline int SolverCell(const Rules::Board& board, glm::ivec2 cell)
  {
    return (cell.y + 1) * board.GetWidth() + cell.x + 1;
  }
}
