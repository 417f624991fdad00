#pragma once
// Pushing one chosen block to a pointed cell while the other blocks stand still: every cell
// it can be pushed to, and the way there with the fewest pushes, then the fewest moves
// (walking round to the side a push needs included). The search can be run in slices or
// on a worker thread with a stop flag; it keeps copies of what it needs of the position,
// and only the board must outlive it.
#include "world/rules/ActionPlan.h"
#include "world/rules/Board.h"
#include "world/rules/Position.h"
#include "world/rules/WalkPlanner.h"
#include "world/rules/WalkRound.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

namespace Vellmarch::Rules
{
  class PushPlanner
  {
  public:
    static constexpr int kEveryCell = -1;

    explicit PushPlanner(const Board& board);

    // Begins a search for the block at blockCell, the player standing and facing as given;
    // when no block stands there (any number may be given) the search is over at once.
    // With a target the search ends as soon as the fewest-push ways there are settled;
    // without, it finds every cell the block can be pushed to.
    void Start(const Position& position, Direction facing, int blockCell, int target = kEveryCell);

    // Searches on for up to budget states; true when the search is over.
    bool Advance(int budget);
    // Searches to the end; false when the flag is set first (looked at before every few
    // thousand states).
    bool Run(const std::atomic<bool>* stop = nullptr);
    bool IsDone() const { return mDone; }

    // What the search has settled so far (all of it once done). The block's own cell is no
    // target: it needs no push.
    bool CanPushTo(int cell) const;
    int PushesTo(int cell) const; // -1 when it cannot be pushed there
    int MovesTo(int cell) const;  // walk and pushes, -1 when it cannot be pushed there
    // The cells the block can be pushed to, ascending.
    std::vector<int> Targets() const;

    // Turns and forwards, each forward into the block a push; cells are the player's.
    std::optional<ActionPlan> PlanTo(int target);
    // The block's cells on the way to the target, its start first.
    std::vector<int> BlockCellsTo(int target) const;

  private:
    // A state is the block's cell and the side the player stands on, cell * 4 + side.
    static int StateOf(int cell, Direction side) { return cell * 4 + IndexOf(side); }
    static int CellOf(int state) { return state / 4; }
    static Direction SideOf(int state) { return static_cast<Direction>(state % 4); }

    void Expand(int state);
    void FinishLayer();
    int BestState(int cell) const; // fewest pushes, then moves; -1 for none
    std::vector<int> Chain(int target) const;

    const Board* mBoard;
    WalkRound mRound;
    WalkPlanner mWalk;
    Position mStart;
    Direction mFacing = Direction::North;
    int mBlock = 0;
    int mTarget = kEveryCell;
    bool mDone = true;

    std::vector<int> mPushes; // per state, -1 for not reached
    std::vector<int> mMoves;
    std::vector<int> mParent; // the state before the last push, -1 for the start
    // States with the current number of pushes, being expanded, and those one push further.
    std::vector<int> mLayer;
    std::size_t mNext = 0;
    std::vector<int> mNextLayer;
  };
}
