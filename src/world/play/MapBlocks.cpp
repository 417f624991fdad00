// Reading the blocks of a map.
#include "world/play/MapBlocks.h"

#include "render/Shape.h"
#include "world/map/Map.h"

namespace Vellmarch
{
  // Keeps the map's walls that stand on block cells when it is built, as raw pointers into the
  // map's own walls, so the map must outlive this object.
  MapBlocks::MapBlocks(const Map& map)
  {
    for (const auto& wall : map.GetWalls())
      if (map.IsBlock(static_cast<std::int32_t>(wall->mGridPosition.x), static_cast<std::int32_t>(wall->mGridPosition.y)))
        mBlocks.push_back(wall.get());
  }

  std::vector<PlacedBlock> MapBlocks::Read(const Map& map) const
  {
    std::vector<PlacedBlock> placed;
    placed.reserve(mBlocks.size());
    for (const Shape* block : mBlocks)
    {
      const glm::ivec2 cell(block->mGridPosition);
      // The on-target flag is read from the layer-1 tile under the block; a cell with no tile
      // reads as not on target.
      const Tile* tile = map.GetTile(1, cell.x, cell.y);
      placed.push_back({cell, tile && tile->mOnTarget});
    }
    return placed;
  }

  // Walks the blocks in the order the constructor found them and returns the first one that is not
  // idle.
  const Shape* MapBlocks::Sliding() const
  {
    for (const Shape* block : mBlocks)
      if (block->mMoveState != Shape::MoveState::Idle)
        return block;
    return nullptr;
  }
}
