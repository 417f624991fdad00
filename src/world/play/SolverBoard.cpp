#include "world/play/SolverBoard.h"

#include "world/map/Map.h"

#include "Level.h"

#include <string>
#include <vector>

namespace Vellmarch
{
  bool IsBlockCell(const Map& map, glm::ivec2 cell)
  {
    const Tile* tile = map.GetTile(1, cell.x, cell.y);
    if (!tile || tile->mParams.empty())
      return false;
    const auto texture =
        tile->GetParam<unsigned char>(MapHandler::GetTileParams(1), "Texture", TParamType::Texture, "");
    return texture == 1 || texture == 2;
  }

  bool IsGoalCell(const Map& map, glm::ivec2 cell)
  {
    const Tile* floor = map.GetTile(0, cell.x, cell.y);
    return floor && !floor->mParams.empty() &&
           floor->GetParam<unsigned char>(MapHandler::GetTileParams(0), "Decal", TParamType::FloorDecal, "") == 1;
  }

  std::shared_ptr<const Tools::Board> SolverBoardOf(const Map& map)
  {
    // The map as a level in the solver's notation, row by row.
    Tools::Level level;
    std::vector<glm::ivec2> settled;
    const MapHandler& handler = map.GetMapHandler();
    const glm::vec3& position = map.GetPlayer()->GetPosition();
    const glm::ivec2 player(static_cast<int>(position.x), static_cast<int>(position.z));
    for (std::int32_t y = 0; y < handler.mHeight; ++y)
    {
      std::string row;
      for (std::int32_t x = 0; x < handler.mWidth; ++x)
      {
        const glm::ivec2 cell(x, y);
        const bool goal = IsGoalCell(map, cell);
        if (IsBlockCell(map, cell))
        {
          row.push_back(goal ? '*' : '$');
          if (goal && map.GetTile(1, x, y)->mOnTarget)
            settled.push_back(cell);
        }
        else if (map.GetTileIsBlocking(Map::WallGrid, x, y))
          row.push_back('#');
        else if (cell == player)
          row.push_back(goal ? '+' : '@');
        else
          row.push_back(goal ? '.' : ' ');
      }
      level.rows.push_back(std::move(row));
    }
    auto board = std::make_shared<Tools::Board>(level);
    for (const glm::ivec2& cell : settled)
      board->SettleBlock(SolverCell(*board, cell));
    return board;
  }
}
