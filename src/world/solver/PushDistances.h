#pragma once
// For every goal, the fewest pushes that bring a lone block from each cell onto it, other
// blocks ignored: a lower bound for the search and the test for dead cells.
#include "world/rules/Board.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vellmarch::Rules
{
  class PushDistances
  {
  public:
    static constexpr int kUnreachable = 0xFFFF;

    explicit PushDistances(const Board& board);

    int Distance(int goalIndex, int cell) const
    {
      return mDistances[static_cast<size_t>(goalIndex) * mCellCount + cell];
    }
    // A block here can never reach any goal.
    bool IsDead(int cell) const { return mDead[cell] != 0; }

  private:
    int mCellCount;
    std::vector<uint16_t> mDistances;
    std::vector<uint8_t> mDead;
  };
}
