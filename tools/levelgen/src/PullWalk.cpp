// Random walks of pulls.
#include "PullWalk.h"

#include "world/rules/Position.h"
#include "world/solver/LowerBound.h"
#include "world/solver/PushDistances.h"

#include <algorithm>
#include <unordered_set>

namespace Vellmarch::LevelGen
{
  using Rules::Direction;
  using Rules::kDirections;

  namespace
  {
    // A pull: the block's cell, where the player stands beside it and where the player steps.
    struct Pull
    {
      int block;
      int stand;
      int back;
      int weight;
    };

    // Chances of a pull by what it does to the block's distance from the goals: a walk that
    // mostly draws blocks outward goes far; one that sometimes draws them back meets more of
    // the room.
    constexpr int kFartherWeight = 6;
    constexpr int kLevelWeight = 3;
    constexpr int kNearerWeight = 1;

    struct Snapshot
    {
      std::vector<int> cells;
      int player;
    };

    class Walk
    {
    public:
      explicit Walk(const Rules::Board& board)
          : mBoard(board), mDistances(board), mBound(board, mDistances), mPosition(board),
            mBlockCount(static_cast<int>(board.GetGoals().size())), mKey(mBlockCount + 1)
      {
      }

      // One walk; improves best when it finds a position rated farther.
      void Run(int steps, Random& random, std::optional<PullStart>& best);

    private:
      int NearestGoal(int cell) const;
      void Reset(Random& random);
      // A hash of the position with the block at from moved to to and the player at player;
      // a rare collision only makes the walk shun a position it never met.
      uint64_t KeyAfter(int from, int to, int player);
      void Collect();
      void Restore(const Snapshot& snapshot);

      const Rules::Board& mBoard;
      Rules::PushDistances mDistances;
      Rules::LowerBound mBound;
      Rules::Position mPosition;
      int mBlockCount;
      std::unordered_set<uint64_t> mVisited; // the positions this room's walks have met
      std::vector<int> mCells; // the blocks' cells
      std::vector<uint8_t> mReach;
      std::vector<uint8_t> mScratch;
      std::vector<uint32_t> mKey;
      std::vector<Pull> mPulls;
      std::vector<Snapshot> mTrail; // the positions of this walk, the goals first
    };

    int Walk::NearestGoal(int cell) const
    {
      int nearest = Rules::PushDistances::kUnreachable;
      for (int goal = 0; goal < mBlockCount; ++goal)
        nearest = std::min(nearest, mDistances.Distance(goal, cell));
      return nearest;
    }

    void Walk::Reset(Random& random)
    {
      for (int cell = 0; cell < mBoard.GetCellCount(); ++cell)
        mPosition.RemoveBlock(cell);
      mCells = mBoard.GetGoals();
      for (int goal : mCells)
        mPosition.PlaceBlock(goal, Rules::Position::Block::Pushable);
      std::vector<int> free;
      for (int cell = 0; cell < mBoard.GetCellCount(); ++cell)
        if (mPosition.IsFree(cell))
          free.push_back(cell);
      mPosition.MovePlayer(free[random.Below(static_cast<int>(free.size()))]);
      mTrail.assign(1, {mCells, mPosition.GetPlayer()});
    }

    void Walk::Restore(const Snapshot& snapshot)
    {
      for (int cell : mCells)
        mPosition.RemoveBlock(cell);
      mCells = snapshot.cells;
      for (int cell : mCells)
        mPosition.PlaceBlock(cell, Rules::Position::Block::Pushable);
      mPosition.MovePlayer(snapshot.player);
    }

    uint64_t Walk::KeyAfter(int from, int to, int player)
    {
      mPosition.RemoveBlock(from);
      mPosition.PlaceBlock(to, Rules::Position::Block::Pushable);
      const int playerBefore = mPosition.GetPlayer();
      mPosition.MovePlayer(player);
      for (int i = 0; i < mBlockCount; ++i)
        mKey[i] = static_cast<uint32_t>(mCells[i] == from ? to : mCells[i]);
      std::sort(mKey.begin(), mKey.begin() + mBlockCount);
      mKey[mBlockCount] = static_cast<uint32_t>(mPosition.Reachable(mScratch));
      mPosition.MovePlayer(playerBefore);
      mPosition.RemoveBlock(to);
      mPosition.PlaceBlock(from, Rules::Position::Block::Pushable);
      uint64_t hash = 0xCBF29CE484222325ull; // FNV-1a over the words
      for (uint32_t word : mKey)
        hash = (hash ^ word) * 0x100000001B3ull;
      return hash;
    }

    // The pulls open to the player, weighed; a pull back into a position met before weighs
    // nothing unless every pull does.
    void Walk::Collect()
    {
      mPulls.clear();
      mPosition.Reachable(mReach);
      for (int block : mCells)
        for (Direction away : kDirections)
        {
          const int stand = mBoard.Neighbour(block, away);
          const int back = mBoard.Neighbour(stand, away);
          if (!mReach[stand] || !mPosition.IsFree(back))
            continue;
          const int before = NearestGoal(block);
          const int after = NearestGoal(stand);
          int weight = after > before ? kFartherWeight : after == before ? kLevelWeight : kNearerWeight;
          if (mVisited.contains(KeyAfter(block, stand, back)))
            weight = 0;
          mPulls.push_back({block, stand, back, weight});
        }
    }

    void Walk::Run(int steps, Random& random, std::optional<PullStart>& best)
    {
      Reset(random);
      for (int step = 0; step < steps; ++step)
      {
        Collect();
        if (mPulls.empty())
        {
          // A dead end: the player shut in with no block to pull. Go back to a position met on
          // the way and walk on from there.
          const Snapshot& earlier = mTrail[random.Below(static_cast<int>(mTrail.size()))];
          Restore(earlier);
          continue;
        }
        int total = 0;
        for (const Pull& pull : mPulls)
          total += pull.weight;
        if (total == 0)
          for (Pull& pull : mPulls)
            total += pull.weight = 1;
        int pick = random.Below(total);
        const Pull* chosen = mPulls.data();
        for (; pick >= chosen->weight; ++chosen)
          pick -= chosen->weight;
        mVisited.insert(KeyAfter(chosen->block, chosen->stand, chosen->back));
        mPosition.RemoveBlock(chosen->block);
        mPosition.PlaceBlock(chosen->stand, Rules::Position::Block::Pushable);
        mPosition.MovePlayer(chosen->back);
        *std::find(mCells.begin(), mCells.end(), chosen->block) = chosen->stand;
        mTrail.push_back({mCells, mPosition.GetPlayer()});

        if (std::any_of(mCells.begin(), mCells.end(), [&](int cell) { return mBoard.IsGoal(cell); }))
          continue;
        const int estimate = mBound.Estimate(mPosition, mCells);
        if (best && estimate <= best->pushes)
          continue;
        PullStart start;
        start.blocks = mCells;
        std::sort(start.blocks.begin(), start.blocks.end());
        start.player = mPosition.GetPlayer();
        start.pushes = estimate;
        best = start;
      }
    }
  }

  std::optional<PullStart> WalkFarthestStart(const Rules::Board& board, const PullWalkSettings& settings,
                                             Random& random)
  {
    Walk walk(board);
    std::optional<PullStart> best;
    for (int i = 0; i < settings.walks; ++i)
      walk.Run(settings.steps, random, best);
    return best;
  }
}
