// Push distances from every cell to every goal, and dead cells.
#include "world/solver/PushDistances.h"

namespace Vellmarch::Rules
{
  PushDistances::PushDistances(const Board& board)
      : mCellCount(board.GetCellCount()), mDistances(board.GetGoals().size() * board.GetCellCount(), kUnreachable),
        mDead(board.GetCellCount(), 1)
  {
    const std::vector<int>& goals = board.GetGoals();
    for (size_t goalIndex = 0; goalIndex < goals.size(); ++goalIndex)
    {
      uint16_t* distance = mDistances.data() + goalIndex * mCellCount;
      // Pull the block backwards from the goal: it came from 'from' when the player stood behind that.
      std::vector<int> frontier = {goals[goalIndex]};
      distance[goals[goalIndex]] = 0;
      for (size_t next = 0; next < frontier.size(); ++next)
      {
        const int cell = frontier[next];
        for (Direction direction : kDirections)
        {
          const int from = board.Neighbour(cell, Opposite(direction));
          const int player = board.Neighbour(from, Opposite(direction));
          if (!board.IsFloor(from) || !board.IsFloor(player) || distance[from] != kUnreachable)
            continue;
          distance[from] = static_cast<uint16_t>(distance[cell] + 1);
          frontier.push_back(from);
        }
      }
      for (int cell = 0; cell < mCellCount; ++cell)
        if (distance[cell] != kUnreachable)
          mDead[cell] = 0;
    }
  }
}
