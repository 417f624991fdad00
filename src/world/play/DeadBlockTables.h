// What the dead-block check works out once for a level: the solver's board and the fewest
// pushes from every cell to every goal. Both depend only on the walls, the goals and the
// number of blocks, so every restart of a level can share one. Read-only once made, so a
// worker thread may make it while the game plays on.
#pragma once

#include "world/rules/Board.h"
#include "world/solver/PushDistances.h"

#include <cstddef>
#include <memory>

namespace Vellmarch
{
  class DeadBlockTables
  {
  public:
    explicit DeadBlockTables(std::shared_ptr<const Rules::Board> board);

    const Rules::Board& GetBoard() const { return *mBoard; }
    const Rules::PushDistances& GetDistances() const { return mDistances; }

    // Same walls, goals and number of blocks: one level's tables serve the other.
    static bool SameLevel(const Rules::Board& one, const Rules::Board& other);
    // The cells the making visits at most for the board: one walk over the level per goal.
    static std::size_t MakingCost(const Rules::Board& board);

  private:
    std::shared_ptr<const Rules::Board> mBoard;
    Rules::PushDistances mDistances;
  };
}
