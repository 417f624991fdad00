// The push-to search: a slice on the caller's thread, the rest on a worker.
#include "world/play/PushSearch.h"

#include "world/rules/Position.h"

namespace Vellmarch
{
  // mBoard is declared before mPlanner, so it is set by the time the planner is built from
  // *mBoard.
  PushSearch::PushSearch(std::shared_ptr<const Rules::Board> board, Rules::Direction facing, int blockCell)
    : mBoard(std::move(board)), mPlanner(*mBoard), mBlockCell(blockCell)
  {
    const bool atOnce = StartsAtOnce(*mBoard);
    if (atOnce)
    {
      mPlanner.Start(Rules::Position(*mBoard), facing, blockCell);
      // When the first slice finishes the search, no worker is started and the destructor finds
      // nothing joinable.
      if (mPlanner.Advance(FirstSlice))
      {
        // The release store pairs with the acquire load in IsDone, so the planner's results are
        // visible once done is seen.
        mDone.store(true, std::memory_order_release);
        return;
      }
    }
    mWorker = std::thread([this, atOnce, facing] {
      if (!atOnce)
        mPlanner.Start(Rules::Position(*mBoard), facing, mBlockCell);
      if (mPlanner.Run(&mStop))
        mDone.store(true, std::memory_order_release);
    });
  }

  PushSearch::~PushSearch()
  {
    // The worker polls mStop, so setting it first keeps the join short.
    mStop.store(true);
    if (mWorker.joinable())
      mWorker.join();
  }
}
