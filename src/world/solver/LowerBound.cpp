// The estimate of pushes still needed, and deadlock verdicts.
#include "world/solver/LowerBound.h"

namespace Vellmarch::Rules
{
  LowerBound::LowerBound(const Board& board, const PushDistances& distances)
      : mBoard(board), mDistances(distances), mFreeze(board, distances)
  {
  }

  // Every goal needs its own block pushed onto it; a block's cost for a goal is its lone push
  // distance, which one push lowers by at most one, so the cheapest assignment is consistent.
  int LowerBound::Estimate(const Position& position, const std::vector<int>& blockCells)
  {
    const std::vector<int>& goals = mBoard.GetGoals();
    const int rows = static_cast<int>(goals.size());
    const int columns = static_cast<int>(blockCells.size());
    mFreeze.Find(blockCells, mFrozen);
    mCosts.resize(static_cast<size_t>(rows) * columns);
    for (int column = 0; column < columns; ++column)
    {
      const int cell = blockCells[column];
      const bool unpushedOnGoal = position.BlockAt(cell) == Position::Block::UnpushedOnGoal;
      if (mFrozen[column] && unpushedOnGoal)
        return kDeadlock; // holds its goal for ever without counting
      for (int row = 0; row < rows; ++row)
      {
        int64_t cost = mDistances.Distance(row, cell);
        if (cost == PushDistances::kUnreachable || (mFrozen[column] && goals[row] != cell))
          cost = Assignment::kForbidden;
        else if (unpushedOnGoal && goals[row] == cell)
          cost = 2; // off the goal and back on
        mCosts[static_cast<size_t>(row) * columns + column] = cost;
      }
    }
    const int64_t total = mAssignment.Solve(mCosts, rows, columns);
    return total >= Assignment::kForbidden ? kDeadlock : static_cast<int>(total);
  }
}
