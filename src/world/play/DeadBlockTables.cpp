// The push distances of a level, made once, and the test that another board shares them.
#include "world/play/DeadBlockTables.h"

namespace Vellmarch
{
  DeadBlockTables::DeadBlockTables(std::shared_ptr<const Rules::Board> board)
    : mBoard(std::move(board)), mDistances(*mBoard)
  {
  }

  bool DeadBlockTables::SameLevel(const Rules::Board& one, const Rules::Board& other)
  {
    if (one.GetWidth() != other.GetWidth() || one.GetHeight() != other.GetHeight() ||
        one.GetBlocks().size() != other.GetBlocks().size() || one.GetGoals() != other.GetGoals())
      return false;
    for (int cell = 0; cell < one.GetCellCount(); ++cell)
      if (one.IsFloor(cell) != other.IsFloor(cell))
        return false;
    return true;
  }

  std::size_t DeadBlockTables::MakingCost(const Rules::Board& board)
  {
    return board.GetGoals().size() * static_cast<std::size_t>(board.GetCellCount());
  }
}
