// The fewest-pushes search.
#include "world/solver/Solver.h"

#include "world/solver/LowerBound.h"
#include "world/rules/Position.h"
#include "world/solver/PushDistances.h"
#include "world/rules/Replay.h"
#include "world/solver/StateTable.h"

#include <algorithm>
#include <limits>
#include <queue>
#include <stdexcept>

namespace Vellmarch::Rules
{
  namespace
  {
    // A key holds the block cells in ascending order, a block still unpushed on its starting
    // goal marked by the top bit, then the lowest cell of the player's region.
    constexpr uint32_t kUnpushedFlag = 0x8000'0000u;
    // Strips the flag bit to recover a cell number.
    constexpr uint32_t kCellMask = 0x7FFF'FFFFu;
    // Parent of the root, where BuildSolution stops.
    constexpr uint32_t kNoParent = std::numeric_limits<uint32_t>::max();

    struct OpenEntry
    {
      uint32_t estimate; // pushes so far plus the lower bound
      uint32_t pushes;
      uint32_t id;

      // Lowest estimate first; among equals the deepest, which is closest to a solution.
      bool operator<(const OpenEntry& other) const
      {
        // std::priority_queue pops its greatest element, so the order is inverted: with equal
        // estimates of 10, an entry with 6 pushes outranks one with 4.
        return estimate != other.estimate ? estimate > other.estimate : pushes < other.pushes;
      }
    };

    class Search
    {
    public:
      // The key length is one word per block plus the player's word. mDistances is declared before
      // mBound and so is built first, as mBound's constructor needs it.
      Search(const Board& board, const SolveLimits& limits)
          : mBoard(board), mLimits(limits), mDistances(board), mBound(board, mDistances),
            mBlockCount(static_cast<int>(board.GetBlocks().size())), mTable(mBlockCount + 1), mPosition(board),
            mNoSpareBlocks(board.GetBlocks().size() == board.GetGoals().size())
      {
      }

      SolveResult Run();

    private:
      void Decode(uint32_t id);
      void ClearBlocks();
      void Expand(uint32_t id);
      void Offer(uint32_t parent, int from, Direction direction, int blockIndex, int target, int estimate);
      std::string BuildSolution(uint32_t id) const;
      // Asked to stop, or out of time; looked at every few hundred positions.
      bool ShouldStop() const;

      const Board& mBoard;
      SolveLimits mLimits;
      PushDistances mDistances;
      LowerBound mBound;
      int mBlockCount;
      StateTable mTable;
      Position mPosition; // the position being expanded
      bool mNoSpareBlocks;

      // Indexed by state id and grown in step with each new key the table interns, so id n's
      // parent, push and push count sit at index n.
      std::vector<uint32_t> mParent;
      std::vector<uint32_t> mPushFrom;
      std::vector<uint8_t> mPushDirection;
      std::vector<uint32_t> mPushes;
      // May hold outdated entries for a position later reached with fewer pushes; Run skips them.
      std::priority_queue<OpenEntry> mOpen;

      std::vector<uint32_t> mWords; // key of the position being expanded
      std::vector<int> mCells;      // its block cells, in key order
      std::vector<uint32_t> mChild;
      // Player reach of the position being expanded. Offer fills mChildReach instead, so Expand's
      // loop still reads the parent's reach.
      std::vector<uint8_t> mReach;
      std::vector<uint8_t> mChildReach;
      uint64_t mExplored = 0;
    };

    SolveResult Search::Run()
    {
      SolveResult result;
      mCells.assign(mBoard.GetBlocks().begin(), mBoard.GetBlocks().end());
      const int estimate = mBound.Estimate(mPosition, mCells);
      if (estimate == LowerBound::kDeadlock)
        return result;

      mChild.resize(mBlockCount + 1);
      for (int i = 0; i < mBlockCount; ++i)
      {
        const int cell = mCells[i];
        // A block that starts unpushed on a goal carries the flag, so Decode places it as
        // UnpushedOnGoal.
        mChild[i] = static_cast<uint32_t>(cell) | (mBoard.StartsUnpushedOnGoal(cell) ? kUnpushedFlag : 0u);
      }
      // Sorting makes the key independent of block order. Flagged words sort after the plain ones,
      // since the flag is the top bit.
      std::sort(mChild.begin(), mChild.begin() + mBlockCount);
      mChild[mBlockCount] = static_cast<uint32_t>(mPosition.Reachable(mReach));
      // mPosition is kept without blocks between expansions; Decode places a position's blocks and
      // ClearBlocks lifts them again.
      ClearBlocks();

      bool inserted = false;
      // The root is the first key and gets id 0, matching the first entries pushed into the
      // parallel arrays.
      const uint32_t root = mTable.Intern(mChild.data(), inserted);
      mParent.push_back(kNoParent);
      mPushFrom.push_back(0);
      mPushDirection.push_back(0);
      mPushes.push_back(0);
      mOpen.push({static_cast<uint32_t>(estimate), 0, root});

      while (!mOpen.empty())
      {
        const OpenEntry entry = mOpen.top();
        mOpen.pop();
        if (entry.pushes != mPushes[entry.id])
          continue; // reached again more cheaply since it was queued
        ++mExplored;
        Decode(entry.id);
        // Tested when taken from the queue rather than when offered, so with a consistent bound
        // the first complete position popped has the fewest pushes.
        if (mPosition.IsComplete())
        {
          ClearBlocks();
          result.outcome = SolveResult::Outcome::Solved;
          result.pushes = static_cast<int>(entry.pushes);
          result.solution = BuildSolution(entry.id);
          result.moves = static_cast<int>(result.solution.size());
          break;
        }
        Expand(entry.id);
        ClearBlocks();
        // Size counts every position interned, queued or expanded, so maxStates caps memory rather
        // than work.
        if (mTable.Size() > mLimits.maxStates || ShouldStop())
        {
          result.outcome = SolveResult::Outcome::GaveUp;
          break;
        }
      }
      result.statesExplored = mExplored;

      if (result.outcome == SolveResult::Outcome::Solved)
      {
        // A found solution is replayed from the start. A mismatch in completion or push count
        // throws instead of returning a wrong answer.
        const ReplayResult replay = Replay(mBoard, result.solution);
        if (!replay.completed || replay.pushes != result.pushes)
          throw std::logic_error("the solution found does not replay: " + replay.error);
      }
      return result;
    }

    bool Search::ShouldStop() const
    {
      // Checked only when the explored count is a multiple of 256, which keeps clock reads and the
      // atomic load off most iterations.
      if (mExplored % 256 != 0)
        return false;
      if (mLimits.cancel && mLimits.cancel->load(std::memory_order_relaxed))
        return true;
      return mLimits.deadline && std::chrono::steady_clock::now() >= *mLimits.deadline;
    }

    void Search::Decode(uint32_t id)
    {
      const uint32_t* key = mTable.Key(id);
      // Copied out because Intern may grow mKeys during Expand, moving the table's storage under
      // any pointer into it.
      mWords.assign(key, key + mBlockCount + 1);
      mCells.resize(mBlockCount);
      for (int i = 0; i < mBlockCount; ++i)
      {
        mCells[i] = static_cast<int>(mWords[i] & kCellMask);
        mPosition.PlaceBlock(mCells[i],
                             (mWords[i] & kUnpushedFlag) ? Position::Block::UnpushedOnGoal : Position::Block::Pushable);
      }
      // Any cell of the region gives the same reach; the key stores its lowest.
      mPosition.MovePlayer(static_cast<int>(mWords[mBlockCount]));
    }

    void Search::ClearBlocks()
    {
      for (int cell : mCells)
        mPosition.RemoveBlock(cell);
    }

    void Search::Expand(uint32_t id)
    {
      mPosition.Reachable(mReach);
      for (int i = 0; i < mBlockCount; ++i)
      {
        const int from = mCells[i];
        for (Direction direction : kDirections)
        {
          // The player must be able to reach the cell behind the block.
          if (!mReach[mBoard.Neighbour(from, Opposite(direction))])
            continue;
          const int target = mBoard.Neighbour(from, direction);
          // With no spare block, a block pushed onto a dead cell leaves some goal unfilled, so
          // that push is never tried.
          if (!mPosition.CanPush(from, direction) || (mNoSpareBlocks && mDistances.IsDead(target)))
            continue;
          // Saved so the undo below can put back the same kind of block.
          const Position::Block before = mPosition.BlockAt(from);
          mPosition.Push(from, direction);
          mCells[i] = target;
          const int estimate = mBound.Estimate(mPosition, mCells);
          if (estimate != LowerBound::kDeadlock)
            Offer(id, from, direction, i, target, estimate);
          // Undone in place rather than decoded again: the block, its kind and the player go back
          // as the key had them before the next push is tried.
          mCells[i] = from;
          mPosition.RemoveBlock(target);
          mPosition.PlaceBlock(from, before);
          mPosition.MovePlayer(static_cast<int>(mWords[mBlockCount]));
        }
      }
    }

    void Search::Offer(uint32_t parent, int from, Direction direction, int blockIndex, int target, int estimate)
    {
      std::copy(mWords.begin(), mWords.begin() + mBlockCount, mChild.begin());
      // The moved block's word is written without the flag: once pushed, it is no longer unpushed
      // on its goal.
      mChild[blockIndex] = static_cast<uint32_t>(target);
      std::sort(mChild.begin(), mChild.begin() + mBlockCount);
      mChild[mBlockCount] = static_cast<uint32_t>(mPosition.Reachable(mChildReach));

      const uint32_t pushes = mPushes[parent] + 1;
      bool inserted = false;
      const uint32_t id = mTable.Intern(mChild.data(), inserted);
      if (inserted)
      {
        mParent.push_back(parent);
        mPushFrom.push_back(static_cast<uint32_t>(from));
        mPushDirection.push_back(static_cast<uint8_t>(direction));
        mPushes.push_back(pushes);
      }
      else if (pushes < mPushes[id])
      {
        mParent[id] = parent;
        mPushFrom[id] = static_cast<uint32_t>(from);
        mPushDirection[id] = static_cast<uint8_t>(direction);
        mPushes[id] = pushes;
      }
      else
        return;
      mOpen.push({pushes + static_cast<uint32_t>(estimate), pushes, id});
    }

    // Shortest walk from the player to a cell, as lowercase step letters.
    std::string WalkTo(const Board& board, const Position& position, int target)
    {
      std::vector<int> cameFrom(board.GetCellCount(), -1);
      std::vector<int> frontier = {position.GetPlayer()};
      cameFrom[position.GetPlayer()] = position.GetPlayer();
      // Stops as soon as the target has a predecessor. The start points to itself, which ends the
      // walk back below.
      for (size_t next = 0; next < frontier.size() && cameFrom[target] < 0; ++next)
        for (Direction direction : kDirections)
        {
          const int cell = board.Neighbour(frontier[next], direction);
          if (cameFrom[cell] < 0 && position.IsFree(cell))
          {
            cameFrom[cell] = frontier[next];
            frontier.push_back(cell);
          }
        }
      std::string steps;
      // Each step finds the direction from predecessor to cell. A target already under the player
      // yields no steps.
      for (int cell = target; cell != position.GetPlayer(); cell = cameFrom[cell])
        for (Direction direction : kDirections)
          if (board.Neighbour(cameFrom[cell], direction) == cell)
            steps.push_back(StepLetter(direction));
      std::reverse(steps.begin(), steps.end());
      return steps;
    }

    std::string Search::BuildSolution(uint32_t id) const
    {
      std::vector<uint32_t> chain;
      // Collects ids from the final position up to, but not including, the root, which has no
      // push.
      for (uint32_t node = id; mParent[node] != kNoParent; node = mParent[node])
        chain.push_back(node);
      std::reverse(chain.begin(), chain.end());

      // Replays the pushes on a fresh position from the board's start, walking the player to the
      // cell behind each block before pushing.
      Position position(mBoard);
      std::string solution;
      for (uint32_t node : chain)
      {
        const int from = static_cast<int>(mPushFrom[node]);
        const Direction direction = static_cast<Direction>(mPushDirection[node]);
        solution += WalkTo(mBoard, position, mBoard.Neighbour(from, Opposite(direction)));
        solution.push_back(PushLetter(direction));
        position.Push(from, direction);
      }
      return solution;
    }
  }

  SolveResult Solve(const Board& board, const SolveLimits& limits)
  {
    // Each call builds its own Search, so its tables and queue are freed when it returns.
    Search search(board, limits);
    return search.Run();
  }
}
