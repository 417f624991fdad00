// The map as the level solver reads it: its walls, goals, blocks and player at rest, with the
// blocks already pushed onto goals settled, as the game counts them. Shared by the hint, the
// dead-block check, the par and the level the player copies.
#pragma once

#include "world/level/LevelText.h"
#include "world/rules/Board.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace Vellmarch
{
  class Map;

  // The map as a level in the plain-text notation, checked as any level is, and the cells of
  // its blocks that already count as on their goals.
  struct MapLevel
  {
    TextLevel level;
    std::vector<glm::ivec2> settled;
  };

  // The map must be at rest. Throws LevelProblem for a map that is no playable level.
  MapLevel LevelOfMap(const Map& map);
  std::shared_ptr<const Rules::Board> SolverBoardOf(const MapLevel& level);
  std::shared_ptr<const Rules::Board> SolverBoardOf(const Map& map);

  // The solver's number of a map cell.
  inline int SolverCell(const Rules::Board& board, glm::ivec2 cell)
  {
    return (cell.y + 1) * board.GetWidth() + cell.x + 1;
  }
}
