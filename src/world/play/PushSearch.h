// Where one block can be pushed from the present position, searched without holding up a
// frame: on a small board a first slice runs at once (often all of it), the rest on a worker
// thread that stops early when the search is dropped; on a large board, whose start alone
// takes milliseconds, the worker does it all.
#pragma once

#include "world/rules/Board.h"
#include "world/rules/PushPlanner.h"

#include <atomic>
#include <memory>
#include <thread>

namespace Vellmarch
{
  class PushSearch
  {
  public:
    // States searched at once before the worker takes over: well under a frame's time.
    static constexpr int FirstSlice = 4000;
    // Boards of up to this many cells (padding included) start the search at once.
    static constexpr int LargestStartedAtOnce = 64 * 64;

    static bool StartsAtOnce(const Rules::Board& board) { return board.GetCellCount() <= LargestStartedAtOnce; }

    // The board holds the position to search from (the map at rest); blockCell is the block's
    // cell on it.
    PushSearch(std::shared_ptr<const Rules::Board> board, Rules::Direction facing, int blockCell);
    ~PushSearch();

    PushSearch(const PushSearch&) = delete;
    PushSearch& operator=(const PushSearch&) = delete;

    bool IsDone() const { return mDone.load(std::memory_order_acquire); }
    int BlockCell() const { return mBlockCell; }
    const Rules::Board& GetBoard() const { return *mBoard; }
    // Only once the search is done.
    Rules::PushPlanner& Planner() { return mPlanner; }

  private:
    std::shared_ptr<const Rules::Board> mBoard;
    Rules::PushPlanner mPlanner;
    int mBlockCell;
    std::atomic<bool> mDone{false};
    std::atomic<bool> mStop{false};
    std::thread mWorker;
  };
}
