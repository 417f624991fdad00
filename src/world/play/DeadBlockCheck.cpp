// Judging the blocks after a push with the solver's dead cells, freeze test and estimate.
#include "world/play/DeadBlockCheck.h"

#include "render/Shape.h"
#include "world/map/Map.h"
#include "world/play/SolverBoard.h"

#include "world/rules/Board.h"
#include "world/rules/LevelError.h"
#include "world/rules/Position.h"
#include "world/solver/FreezeDetector.h"
#include "world/solver/LowerBound.h"
#include "world/solver/PushDistances.h"

#include <algorithm>

namespace Vellmarch
{
  // The solver's parts for one map, made once.
  struct DeadBlockCheck::SolverParts
  {
    explicit SolverParts(std::shared_ptr<const Rules::Board> made)
      : board(std::move(made)), distances(*board), freeze(*board, distances), bound(*board, distances),
        spareBlocks(board->GetBlocks().size() > board->GetGoals().size())
    {
    }

    std::shared_ptr<const Rules::Board> board;
    Rules::PushDistances distances;
    // The detector and the estimate keep scratch space between checks.
    mutable Rules::FreezeDetector freeze;
    mutable Rules::LowerBound bound;
    bool spareBlocks;
  };

  DeadBlockCheck::DeadBlockCheck(const Map& map)
  {
    try
    {
      mParts = std::make_unique<SolverParts>(SolverBoardOf(map));
    }
    catch (const Rules::LevelError&)
    {
      return;
    }
    for (const auto& wall : map.GetWalls())
      if (map.IsBlock(static_cast<std::int32_t>(wall->mGridPosition.x), static_cast<std::int32_t>(wall->mGridPosition.y)))
        mBlocks.push_back(wall.get());
  }

  DeadBlockCheck::~DeadBlockCheck() = default;

  std::vector<glm::ivec2> DeadBlockCheck::DeadBlocks(const Map& map, glm::ivec2 pushed) const
  {
    if (!mParts)
      return {};
    const Rules::Board& board = *mParts->board;
    Rules::Position position(board);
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
      position.PlaceBlock(cell, unpushed ? Rules::Position::Block::UnpushedOnGoal : Rules::Position::Block::Pushable);
      cells.push_back(cell);
    }
    if (mParts->bound.Estimate(position, cells) != Rules::LowerBound::kDeadlock)
      return {};

    // Lost: name the blocks that cannot be placed themselves.
    std::vector<std::uint8_t> frozen;
    mParts->freeze.Find(cells, frozen);
    std::vector<glm::ivec2> dead;
    for (std::size_t i = 0; i < cells.size(); ++i)
    {
      const int cell = cells[i];
      const bool counts = board.IsGoal(cell) && position.BlockAt(cell) == Rules::Position::Block::Pushable;
      const bool stuck = frozen[i] && !counts;
      const bool unreachable = !mParts->spareBlocks && !board.IsGoal(cell) && mParts->distances.IsDead(cell);
      if (stuck || unreachable)
        dead.emplace_back(board.ColumnOf(cell), board.RowOf(cell));
    }
    if (dead.empty())
      dead.push_back(pushed);
    std::sort(dead.begin(), dead.end(), [](glm::ivec2 a, glm::ivec2 b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return dead;
  }
}
