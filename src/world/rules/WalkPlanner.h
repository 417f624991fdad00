#pragma once
// The way to walk to a pointed cell, blocks standing still: the fewest steps and, among
// those, the fewest quarter turns (a turn takes time though it is no move). Also which
// cells the player can walk to and how far they are.
#include "world/rules/ActionPlan.h"
#include "world/rules/Board.h"
#include "world/rules/Position.h"

#include <cstdint>
#include <vector>

namespace Vellmarch::Rules
{
  enum class WalkOutcome : std::uint8_t
  {
    Found,
    NotFloor,   // a wall or the outside
    Block,      // a block stands there
    Unreachable // floor, but walls and blocks are in the way
  };

  struct WalkResult
  {
    WalkOutcome outcome = WalkOutcome::Unreachable;
    ActionPlan plan; // for Found: turns and forwards, no pushes; cells start and end at the two cells
  };

  class WalkPlanner
  {
  public:
    static constexpr int kEverywhere = -1;

    explicit WalkPlanner(const Board& board);

    // Finds the ways from the position's player, facing so, to every cell it can walk to;
    // with a stopAt cell, only as far as that cell (a short walk costs only its
    // surroundings). Keeps what it needs of the position.
    void Start(const Position& position, Direction facing, int stopAt = kEverywhere);

    bool IsReachable(int cell) const
    {
      return cell >= 0 && cell < mBoard->GetCellCount() && mSeen[cell] == mGeneration;
    }
    int StepsTo(int cell) const { return IsReachable(cell) ? mSteps[cell] : -1; }
    // The reachable cells, nearest first, the player's own cell the first.
    const std::vector<int>& ReachableCells() const { return mOrder; }

    // Any number may be asked: a cell off the board is no floor.
    WalkResult WayTo(int target) const;
    // A way that ends facing endFacing (a push or a look that follows), its last turns counted.
    WalkResult WayTo(int target, Direction endFacing) const;

  private:
    static constexpr int kNoWay = 1 << 30;

    WalkResult Way(int target, int endFacing) const;
    int& TurnsArriving(int cell, Direction direction) { return mTurns[cell * 4 + IndexOf(direction)]; }
    int TurnsArriving(int cell, Direction direction) const { return mTurns[cell * 4 + IndexOf(direction)]; }

    const Board* mBoard;
    Position mPosition;
    Direction mFacing = Direction::North;
    int mStart = 0;
    // Cells marked with the current generation were reached; spares clearing per Start.
    std::vector<std::uint32_t> mSeen;
    std::uint32_t mGeneration = 0;
    std::vector<int> mSteps;
    // Fewest turns to arrive at a cell by a step in each direction, on a way of fewest steps;
    // the start "arrives" in the player's facing.
    std::vector<int> mTurns;
    std::vector<int> mOrder;
  };
}
