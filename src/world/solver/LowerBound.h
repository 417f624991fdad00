#pragma once
// An admissible and consistent estimate of the pushes still needed, or the verdict that the
// position can never be completed (frozen blocks in the wrong place, goals no block can reach).
#include "world/solver/Assignment.h"
#include "world/rules/Board.h"
#include "world/solver/FreezeDetector.h"
#include "world/rules/Position.h"
#include "world/solver/PushDistances.h"

#include <vector>

namespace Vellmarch::Rules
{
  class LowerBound
  {
  public:
    static constexpr int kDeadlock = -1;

    LowerBound(const Board& board, const PushDistances& distances);

    // blockCells lists the cells of the position's blocks.
    int Estimate(const Position& position, const std::vector<int>& blockCells);

  private:
    const Board& mBoard;
    const PushDistances& mDistances;
    FreezeDetector mFreeze;
    Assignment mAssignment;
    std::vector<uint8_t> mFrozen;
    std::vector<int64_t> mCosts;
  };
}
