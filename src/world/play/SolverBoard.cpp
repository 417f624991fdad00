// The map read into the solver's notation.
#include "world/play/SolverBoard.h"

#include "world/map/Map.h"
#include "world/play/Player.h"

#include "world/level/LevelCheck.h"

#include <string>
#include <vector>

namespace Vellmarch
{
  MapLevel LevelOfMap(const Map& map)
  {
    // The map as a level in the plain-text notation, row by row, checked as any level is.
    MapLevel result;
    TextLevel& level = result.level;
    const MapHandler& handler = map.GetMapHandler();
    const glm::vec3& position = map.GetPlayer()->GetPosition();
    const glm::ivec2 player(static_cast<int>(position.x), static_cast<int>(position.z));
    // Each map row becomes one text row, x left to right, in the plain Sokoban letters.
    for (std::int32_t y = 0; y < handler.mHeight; ++y)
    {
      std::string row;
      for (std::int32_t x = 0; x < handler.mWidth; ++x)
      {
        const bool goal = map.IsGoal(x, y);
        // Blocks are tested before walls, since a block also sets the wall grid's blocking bit and
        // would otherwise be written as '#'.
        if (map.IsBlock(x, y))
        {
          row.push_back(goal ? '*' : '$');
          // Only a block on a goal whose walls-layer tile is marked on target counts as settled.
          if (goal && map.GetTile(1, x, y)->mOnTarget)
            result.settled.emplace_back(x, y);
        }
        else if (map.GetTileIsBlocking(Map::WallGrid, x, y))
          row.push_back('#');
        else if (glm::ivec2(x, y) == player)
          row.push_back(goal ? '+' : '@');
        else
          row.push_back(goal ? '.' : ' ');
      }
      level.rows.push_back(std::move(row));
    }
    // Per the header, a map that is no playable level throws LevelProblem here, so no result is
    // returned for it.
    LevelCheck::Check(level);
    return result;
  }

  std::shared_ptr<const Rules::Board> SolverBoardOf(const MapLevel& level)
  {
    auto board = std::make_shared<Rules::Board>(level.level);
    for (const glm::ivec2& cell : level.settled)
      board->SettleBlock(SolverCell(*board, cell));
    return board;
  }

  std::shared_ptr<const Rules::Board> SolverBoardOf(const Map& map)
  {
    return SolverBoardOf(LevelOfMap(map));
  }
}
