// Finding blocks that can never move again.
#include "world/solver/FreezeDetector.h"

namespace Vellmarch::Rules
{
  FreezeDetector::FreezeDetector(const Board& board, const PushDistances& distances)
      : mBoard(board), mDistances(distances), mNoSpareBlocks(board.GetBlocks().size() == board.GetGoals().size()),
        mHeld(board.GetCellCount(), 0)
  {
  }

  bool FreezeDetector::HeldOnAxis(int cell, Direction one, Direction other) const
  {
    const int first = mBoard.Neighbour(cell, one);
    const int second = mBoard.Neighbour(cell, other);
    if (!mBoard.IsFloor(first) || !mBoard.IsFloor(second) || mHeld[first] || mHeld[second])
      return true;
    // Moving along this axis would put the block on a dead cell, which is lost when every block is needed.
    return mNoSpareBlocks && mDistances.IsDead(first) && mDistances.IsDead(second);
  }

  // Start by assuming every block frozen and release those that can move given the rest:
  // what remains is the largest set of blocks that hold each other in place.
  void FreezeDetector::Find(const std::vector<int>& blockCells, std::vector<uint8_t>& frozen)
  {
    frozen.assign(blockCells.size(), 1);
    for (int cell : blockCells)
      mHeld[cell] = 1;
    bool changed = true;
    while (changed)
    {
      changed = false;
      for (size_t i = 0; i < blockCells.size(); ++i)
      {
        if (!frozen[i])
          continue;
        const int cell = blockCells[i];
        if (HeldOnAxis(cell, Direction::North, Direction::South) && HeldOnAxis(cell, Direction::West, Direction::East))
          continue;
        frozen[i] = 0;
        mHeld[cell] = 0;
        changed = true;
      }
    }
    for (int cell : blockCells)
      mHeld[cell] = 0;
  }
}
