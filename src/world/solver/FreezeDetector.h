#pragma once
// Finds the blocks that can never move again: each is held on both axes by walls or by other
// such blocks (and, when no block is spare, by dead cells on both sides).
#include "world/rules/Board.h"
#include "world/solver/PushDistances.h"

#include <cstdint>
#include <vector>

namespace Vellmarch::Rules
{
  class FreezeDetector
  {
  public:
    FreezeDetector(const Board& board, const PushDistances& distances);

    // frozen[i] tells whether blockCells[i] can never move again.
    void Find(const std::vector<int>& blockCells, std::vector<uint8_t>& frozen);

  private:
    bool HeldOnAxis(int cell, Direction one, Direction other) const;

    const Board& mBoard;
    const PushDistances& mDistances;
    bool mNoSpareBlocks;
    std::vector<uint8_t> mHeld; // per cell: a block still believed frozen
  };
}
