// Breadth-first pulls from the goals.
#include "PullSearch.h"

#include "world/solver/StateTable.h"

#include <algorithm>

namespace Vellmarch::LevelGen
{
  using Rules::Direction;
  using Rules::kDirections;

  namespace
  {
    // Seed positions have this parent, so Describe's walk back toward the goals stops at them.
    constexpr uint32_t kNoParent = UINT32_MAX;
    // How many of the deepest positions are weighed for their box changes.
    constexpr uint32_t kCandidates = 4000;

    // One pull as the push that undoes it: the block's cell before the push and the way.
    struct Push
    {
      int from;
      Direction direction;
    };

    // The vectors mParent, mDepth and mPush grow only in Add, one entry per new table id, so index
    // i of each belongs to position i.
    class Search
    {
    public:
      explicit Search(const Rules::Board& board)
          : mBoard(board), mBlockCount(static_cast<int>(board.GetGoals().size())), mTable(mBlockCount + 1),
            mBlocked(board.GetCellCount(), 0), mReach(board.GetCellCount(), 0), mKey(mBlockCount + 1)
      {
      }

      PullSearchResult Run(uint64_t maxPositions);

    private:
      void Seed();
      void Expand(uint32_t id);
      // Marks the player's region from cell in mReach; returns its lowest cell.
      int Fill(int cell);
      void Add(uint32_t parent, int depth, Push push);
      PullStart Describe(uint32_t id) const;

      const Rules::Board& mBoard;
      int mBlockCount;
      Rules::StateTable mTable;
      std::vector<uint8_t> mBlocked;
      std::vector<uint8_t> mReach;
      std::vector<int> mOpen;
      // Scratch key for the next Add: the block cells in ascending order, then the lowest cell of
      // the player's region.
      std::vector<uint32_t> mKey;
      std::vector<uint32_t> mParent;
      std::vector<uint16_t> mDepth;
      std::vector<Push> mPush;
    };

    // Depth-first flood over floor cells that hold no block. The lowest cell reached names the
    // region, so player spots in one region share a key: a region of cells 17, 18 and 25 is stored
    // as 17.
    int Search::Fill(int cell)
    {
      // The whole array is cleared on every call, so each Fill costs at least the board's cell
      // count.
      std::fill(mReach.begin(), mReach.end(), 0);
      mOpen.assign(1, cell);
      mReach[cell] = 1;
      int lowest = cell;
      while (!mOpen.empty())
      {
        const int at = mOpen.back();
        mOpen.pop_back();
        lowest = std::min(lowest, at);
        for (Direction direction : kDirections)
        {
          const int next = mBoard.Neighbour(at, direction);
          if (!mReach[next] && mBoard.IsFloor(next) && !mBlocked[next])
          {
            mReach[next] = 1;
            mOpen.push_back(next);
          }
        }
      }
      return lowest;
    }

    // Only a key the table has not seen gets a parent, depth and push. In breadth-first order a
    // position is first met at its smallest depth, so later meetings are dropped.
    void Search::Add(uint32_t parent, int depth, Push push)
    {
      bool inserted = false;
      mTable.Intern(mKey.data(), inserted);
      if (!inserted)
        return;
      mParent.push_back(parent);
      mDepth.push_back(static_cast<uint16_t>(depth));
      mPush.push_back(push);
    }

    // The solved positions: every goal holds a block, the player in any free region.
    void Search::Seed()
    {
      const std::vector<int>& goals = mBoard.GetGoals();
      for (int goal : goals)
        mBlocked[goal] = 1;
      // Each free region around the goals-full board becomes one seed of depth 0; seen stops a
      // region from being seeded twice.
      std::vector<uint8_t> seen(mBoard.GetCellCount(), 0);
      for (int cell = 0; cell < mBoard.GetCellCount(); ++cell)
      {
        if (!mBoard.IsFloor(cell) || mBlocked[cell] || seen[cell])
          continue;
        const int region = Fill(cell);
        for (int i = 0; i < mBoard.GetCellCount(); ++i)
          seen[i] |= mReach[i];
        std::copy(goals.begin(), goals.end(), mKey.begin());
        std::sort(mKey.begin(), mKey.begin() + mBlockCount);
        mKey[mBlockCount] = static_cast<uint32_t>(region);
        // The push is a placeholder: Describe never reads the push of a node with no parent.
        Add(kNoParent, 0, {0, Direction::North});
      }
      for (int goal : goals)
        mBlocked[goal] = 0;
    }

    void Search::Expand(uint32_t id)
    {
      // The key is copied before Add inserts new entries into the table.
      const uint32_t* key = mTable.Key(id);
      const std::vector<uint32_t> words(key, key + mBlockCount + 1);
      for (int i = 0; i < mBlockCount; ++i)
        mBlocked[words[i]] = 1;
      Fill(static_cast<int>(words[mBlockCount]));
      // Kept because Fill(back) below overwrites mReach for each new position.
      const std::vector<uint8_t> reach = mReach;
      for (int i = 0; i < mBlockCount; ++i)
      {
        const int block = static_cast<int>(words[i]);
        for (Direction away : kDirections)
        {
          // The player stands beside the block and steps away from it, drawing it along.
          const int stand = mBoard.Neighbour(block, away);
          const int back = mBoard.Neighbour(stand, away);
          // Cells holding blocks are never in reach, so stand is free floor; back must be free
          // floor too.
          if (!reach[stand] || !mBoard.IsFloor(back) || mBlocked[back])
            continue;
          // The block moves to stand only for the fill from back, and returns to its cell
          // afterwards.
          mBlocked[block] = 0;
          mBlocked[stand] = 1;
          std::copy(words.begin(), words.begin() + mBlockCount, mKey.begin());
          // For example, blocks {10, 20} with block 10, stand 11 and back 12 give the key {11, 20}
          // plus the lowest cell of the region containing 12.
          mKey[i] = static_cast<uint32_t>(stand);
          std::sort(mKey.begin(), mKey.begin() + mBlockCount);
          mKey[mBlockCount] = static_cast<uint32_t>(Fill(back));
          Add(id, mDepth[id] + 1, {stand, Rules::Opposite(away)});
          mBlocked[stand] = 0;
          mBlocked[block] = 1;
        }
      }
      for (int i = 0; i < mBlockCount; ++i)
        mBlocked[words[i]] = 0;
    }

    PullStart Search::Describe(uint32_t id) const
    {
      PullStart start;
      const uint32_t* key = mTable.Key(id);
      start.blocks.assign(key, key + mBlockCount);
      start.player = static_cast<int>(key[mBlockCount]);
      start.pushes = mDepth[id];
      // The pushes in play order are the pulls from this position back to the goals.
      int lastTarget = -1;
      Direction lastDirection = Direction::North;
      // A node's own push undoes its last pull, so following parents yields the pushes in play
      // order.
      for (uint32_t node = id; mParent[node] != kNoParent; node = mParent[node])
      {
        const Push push = mPush[node];
        const bool sameBlock = push.from == lastTarget;
        start.boxChanges += lastTarget >= 0 && !sameBlock;
        start.boxLines += !sameBlock || push.direction != lastDirection;
        lastTarget = mBoard.Neighbour(push.from, push.direction);
        lastDirection = push.direction;
      }
      return start;
    }

    PullSearchResult Search::Run(uint64_t maxPositions)
    {
      PullSearchResult result;
      Seed();
      uint32_t next = 0;
      // Ids are given in the order positions are met, so they are the breadth-first queue.
      for (; next < mTable.Size() && mTable.Size() < maxPositions; ++next)
        Expand(next);
      // The search is complete only if it stopped because every met position was expanded, not
      // because of the limit.
      result.complete = next == mTable.Size();
      result.positions = mTable.Size();

      int bestScore = -1;
      uint32_t weighed = 0;
      // Walking ids downward visits the deepest positions first. Positions with a block on a goal
      // are skipped and are not counted toward kCandidates.
      for (uint32_t id = mTable.Size(); id-- > 0 && weighed < kCandidates;)
      {
        const uint32_t* key = mTable.Key(id);
        if (std::any_of(key, key + mBlockCount, [&](uint32_t cell) { return mBoard.IsGoal(static_cast<int>(cell)); }))
          continue;
        ++weighed;
        const PullStart start = Describe(id);
        // With 30 pushes, 8 lines and 3 changes the score is 120 + 8 + 6 = 134. On a tie, the
        // position scanned first, which has the higher id, is kept.
        const int score = start.pushes * 4 + start.boxLines + start.boxChanges * 2;
        if (score > bestScore)
        {
          bestScore = score;
          result.best = start;
        }
      }
      return result;
    }
  }

  PullSearchResult FindFarthestStart(const Rules::Board& board, uint64_t maxPositions)
  {
    Search search(board);
    return search.Run(maxPositions);
  }
}
