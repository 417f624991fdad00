// Where one block can be pushed from the present position, searched without holding up a
// frame: a first slice runs at once (enough for most levels), the rest on a worker thread
// that stops early when the search is dropped.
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
    static constexpr int FirstSlice = 20000;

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
