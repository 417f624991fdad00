#include "world/play/DeadBlockCheck.h"

#include "render/Shape.h"
#include "world/map/Map.h"
#include "world/play/SolverBoard.h"

#include "Board.h"
#include "FreezeDetector.h"
#include "LevelError.h"
#include "LowerBound.h"
#include "Position.h"
#include "PushDistances.h"

#include <algorithm>

namespace Vellmarch
{
  // The solver's parts for one map, made once.
  struct DeadBlockCheck::Rules
  {
    explicit Rules(std::shared_ptr<const Tools::Board> made)
      : board(std::move(made)), distances(*board), freeze(*board, distances), bound(*board, distances),
        spareBlocks(board->GetBlocks().size() > board->GetGoals().size())
    {
    }

    std::shared_ptr<const Tools::Board> board;
    Tools::PushDistances distances;
    // The detector and the estimate keep scratch space between checks.
    mutable Tools::FreezeDetector freeze;
    mutable Tools::LowerBound bound;
    bool spareBlocks;
  };

  DeadBlockCheck::DeadBlockCheck(const Map& map)
  {
    try
    {
      mRules = std::make_unique<Rules>(SolverBoardOf(map));
    }
    catch (const Tools::LevelError&)
    {
      return;
    }
    for (const auto& wall : map.GetWalls())
      if (IsBlockCell(map, glm::ivec2(wall->mGridPosition)))
        mBlocks.push_back(wall.get());
  }

  DeadBlockCheck::~DeadBlockCheck() = default;

  std::vector<glm::ivec2> DeadBlockCheck::DeadBlocks(const Map& map, glm::ivec2 pushed) const
  {
    if (!mRules)
      return {};
    const Tools::Board& board = *mRules->board;
    Tools::Position position(board);
    for (const int start : board.GetBlocks())
      position.RemoveBlock(start);
    std::vector<int> cells;
    cells.reserve(mBlocks.size());
    for (const Shape* block : mBlocks)
    {
      const glm::ivec2 at(block->mGridPosition);
      const int cell = SolverCell(board, at);
      const Tile* tile = map.GetTile(1, at.x, at.y);
      // A block standing on a goal counts only once a push has put it there.
      const bool unpushed = board.IsGoal(cell) && tile && !tile->mOnTarget;
      position.PlaceBlock(cell, unpushed ? Tools::Position::Block::UnpushedOnGoal : Tools::Position::Block::Pushable);
      cells.push_back(cell);
    }
    if (mRules->bound.Estimate(position, cells) != Tools::LowerBound::kDeadlock)
      return {};

    // Lost: name the blocks that cannot be placed themselves.
    std::vector<std::uint8_t> frozen;
    mRules->freeze.Find(cells, frozen);
    std::vector<glm::ivec2> dead;
    for (std::size_t i = 0; i < cells.size(); ++i)
    {
      const int cell = cells[i];
      const bool counts = board.IsGoal(cell) && position.BlockAt(cell) == Tools::Position::Block::Pushable;
      const bool stuck = frozen[i] && !counts;
      const bool unreachable = !mRules->spareBlocks && !board.IsGoal(cell) && mRules->distances.IsDead(cell);
      if (stuck || unreachable)
        dead.emplace_back(board.ColumnOf(cell), board.RowOf(cell));
    }
    if (dead.empty())
      dead.push_back(pushed);
    std::sort(dead.begin(), dead.end(), [](glm::ivec2 a, glm::ivec2 b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return dead;
  }
}
