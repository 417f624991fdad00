// Judging the blocks after a push with the solver's dead cells, freeze test and estimate.
#include "world/play/DeadBlockCheck.h"

#include "world/play/DeadBlockTables.h"
#include "world/play/SolverBoard.h"

#include "world/rules/Board.h"
#include "world/rules/Position.h"
#include "world/solver/FreezeDetector.h"
#include "world/solver/LowerBound.h"

#include <algorithm>
#include <cstdint>

namespace Vellmarch
{
  // The solver's scratch space for one level, kept between checks: a check changes it, not
  // what it tells.
  struct DeadBlockCheck::SolverParts
  {
    explicit SolverParts(const DeadBlockTables& tables)
      : freeze(tables.GetBoard(), tables.GetDistances()), bound(tables.GetBoard(), tables.GetDistances())
    {
    }

    Rules::FreezeDetector freeze;
    Rules::LowerBound bound;
  };

  // mTables is declared before mParts, so it is set before SolverParts reads *mTables. Each start
  // key entry is the cell doubled, plus one for a block that starts unpushed on a goal: cell 17 on
  // a goal gives 35, and cell 20 off a goal gives 40. Sorting makes the key independent of block
  // order.
  DeadBlockCheck::DeadBlockCheck(std::shared_ptr<const DeadBlockTables> tables)
    : mTables(std::move(tables)), mParts(std::make_unique<SolverParts>(*mTables))
  {
    const Rules::Board& board = mTables->GetBoard();
    for (const int cell : board.GetBlocks())
      mStartKey.push_back(cell * 2 + (board.StartsUnpushedOnGoal(cell) ? 1 : 0));
    std::sort(mStartKey.begin(), mStartKey.end());
    mStartVerdict = Judge(mStartKey);
  }

  DeadBlockCheck::~DeadBlockCheck() = default;

  std::vector<int> DeadBlockCheck::KeyOf(const std::vector<PlacedBlock>& blocks) const
  {
    const Rules::Board& board = mTables->GetBoard();
    std::vector<int> key;
    key.reserve(blocks.size());
    for (const PlacedBlock& block : blocks)
    {
      // This must encode exactly as the constructor does, so that an untouched level compares
      // equal to mStartKey: a block on a goal that is not onTarget counts as not yet pushed there.
      const int cell = SolverCell(board, block.cell);
      key.push_back(cell * 2 + (board.IsGoal(cell) && !block.onTarget ? 1 : 0));
    }
    std::sort(key.begin(), key.end());
    return key;
  }

  std::vector<glm::ivec2> DeadBlockCheck::DeadBlocks(const std::vector<PlacedBlock>& blocks, glm::ivec2 pushed) const
  {
    const std::vector<int> key = KeyOf(blocks);
    // Reuses the verdict made at construction for the start position instead of running the solver
    // again.
    Verdict verdict = key == mStartKey ? mStartVerdict : Judge(key);
    // A lost position with no single block to blame still warns, naming the pushed block.
    if (verdict.lost && verdict.blamed.empty())
      verdict.blamed.push_back(pushed);
    return verdict.blamed;
  }

  DeadBlockCheck::Verdict DeadBlockCheck::Judge(const std::vector<int>& key) const
  {
    const Rules::Board& board = mTables->GetBoard();
    const Rules::PushDistances& distances = mTables->GetDistances();
    // The board's starting blocks are cleared so only the key's blocks stand. Decoding reverses
    // the key: 35 gives cell 17 as UnpushedOnGoal, and 40 gives cell 20 as Pushable.
    Rules::Position position(board);
    for (const int start : board.GetBlocks())
      position.RemoveBlock(start);
    std::vector<int> cells;
    cells.reserve(key.size());
    for (const int entry : key)
    {
      const int cell = entry / 2;
      position.PlaceBlock(cell, entry % 2 ? Rules::Position::Block::UnpushedOnGoal : Rules::Position::Block::Pushable);
      cells.push_back(cell);
    }
    // Any estimate other than kDeadlock means the solver cannot prove the loss, so nothing is
    // reported.
    if (mParts->bound.Estimate(position, cells) != Rules::LowerBound::kDeadlock)
      return {};

    // Lost: name the blocks that cannot be placed themselves, in reading order as the key is.
    Verdict verdict{true, {}};
    // With no more blocks than goals, each block is needed on a goal, so one off a goal on a dead
    // cell is lost; with spare blocks it can be left aside.
    const bool spareBlocks = board.GetBlocks().size() > board.GetGoals().size();
    std::vector<std::uint8_t> frozen;
    mParts->freeze.Find(cells, frozen);
    for (std::size_t i = 0; i < cells.size(); ++i)
    {
      const int cell = cells[i];
      // frozen is read in parallel with cells. A frozen block on a goal as Pushable already counts
      // as placed and is not blamed, while a frozen UnpushedOnGoal block is.
      const bool counts = board.IsGoal(cell) && position.BlockAt(cell) == Rules::Position::Block::Pushable;
      const bool stuck = frozen[i] && !counts;
      const bool unreachable = !spareBlocks && !board.IsGoal(cell) && distances.IsDead(cell);
      if (stuck || unreachable)
        verdict.blamed.emplace_back(board.ColumnOf(cell), board.RowOf(cell));
    }
    return verdict;
  }
}
