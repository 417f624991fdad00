// The push-to search goes outward one push at a time over (block cell, player's side).
// Every push adds one, so the states with k pushes are exactly those reached from states
// with k - 1 pushes; among them the fewest moves are the least over those parents, which
// are all final when the layer before is done. No priority queue is needed.
#include "world/rules/PushPlanner.h"

#include <algorithm>

namespace Vellmarch::Rules
{
  namespace
  {
    constexpr int kStopLookEvery = 4096;
  }

  PushPlanner::PushPlanner(const Board& board)
      : mBoard(&board), mRound(board), mWalk(board), mStart(board)
  {
  }

  void PushPlanner::Start(const Position& position, Direction facing, int blockCell, int target)
  {
    mStart = position;
    mFacing = facing;
    mBlock = blockCell;
    mTarget = target;
    const std::size_t states = static_cast<std::size_t>(mBoard->GetCellCount()) * 4;
    mPushes.assign(states, -1);
    mMoves.assign(states, 0);
    mParent.assign(states, -1);
    mLayer.clear();
    mNextLayer.clear();
    mNext = 0;
    mDone = true;
    if (blockCell < 0 || blockCell >= mBoard->GetCellCount() || !position.HasBlock(blockCell))
      return;
    mRound.Start(position, blockCell);

    // The walk from the player to each side of the block, the block where it stands.
    mWalk.Start(position, facing);
    for (Direction side : kClockwise)
    {
      const int sideCell = mBoard->Neighbour(blockCell, side);
      if (!mWalk.IsReachable(sideCell))
        continue;
      const int state = StateOf(blockCell, side);
      mPushes[state] = 0;
      mMoves[state] = mWalk.StepsTo(sideCell);
      mLayer.push_back(state);
    }
    mDone = mLayer.empty();
  }

  bool PushPlanner::Advance(int budget)
  {
    for (int expanded = 0; !mDone && expanded < budget; ++expanded)
    {
      if (mNext == mLayer.size())
      {
        FinishLayer();
        continue;
      }
      Expand(mLayer[mNext++]);
    }
    return mDone;
  }

  bool PushPlanner::Run(const std::atomic<bool>* stop)
  {
    while (!mDone)
    {
      if (stop && stop->load(std::memory_order_relaxed))
        return false;
      Advance(kStopLookEvery);
    }
    return true;
  }

  void PushPlanner::FinishLayer()
  {
    mLayer.swap(mNextLayer);
    mNextLayer.clear();
    mNext = 0;
    mDone = mLayer.empty() || (mTarget != kEveryCell && CanPushTo(mTarget));
  }

  void PushPlanner::Expand(int state)
  {
    const int cell = CellOf(state);
    const Direction side = SideOf(state);
    const int pushes = mPushes[state] + 1;
    for (Direction push : kClockwise)
    {
      const int ahead = mBoard->Neighbour(cell, push);
      const Direction behind = Opposite(push);
      if (!mRound.IsOpen(ahead) || !mRound.IsOpen(mBoard->Neighbour(cell, behind)))
        continue;
      const int walk = mRound.Steps(cell, side, behind);
      if (walk < 0)
        continue;
      // After the push the player stands where the block was: on the same side of it.
      const int next = StateOf(ahead, behind);
      const int moves = mMoves[state] + walk + 1;
      if (mPushes[next] < 0)
      {
        mPushes[next] = pushes;
        mNextLayer.push_back(next);
      }
      else if (mPushes[next] != pushes || mMoves[next] <= moves)
        continue;
      mMoves[next] = moves;
      mParent[next] = state;
    }
  }

  int PushPlanner::BestState(int cell) const
  {
    if (cell < 0 || cell >= mBoard->GetCellCount())
      return -1;
    int best = -1;
    for (Direction side : kClockwise)
    {
      const int state = StateOf(cell, side);
      // States of the layer still being filled are not final yet.
      if (mPushes[state] < 0 || (!mDone && !mLayer.empty() && mPushes[state] > mPushes[mLayer.front()]))
        continue;
      if (best < 0 || mPushes[state] < mPushes[best] ||
          (mPushes[state] == mPushes[best] && mMoves[state] < mMoves[best]))
        best = state;
    }
    return best;
  }

  bool PushPlanner::CanPushTo(int cell) const
  {
    return cell != mBlock && BestState(cell) >= 0;
  }

  int PushPlanner::PushesTo(int cell) const
  {
    return CanPushTo(cell) ? mPushes[BestState(cell)] : -1;
  }

  int PushPlanner::MovesTo(int cell) const
  {
    return CanPushTo(cell) ? mMoves[BestState(cell)] : -1;
  }

  std::vector<int> PushPlanner::Targets() const
  {
    std::vector<int> targets;
    for (int cell = 0; cell < mBoard->GetCellCount(); ++cell)
      if (CanPushTo(cell))
        targets.push_back(cell);
    return targets;
  }

  std::vector<int> PushPlanner::Chain(int target) const
  {
    std::vector<int> chain;
    if (!CanPushTo(target))
      return chain;
    for (int state = BestState(target); state >= 0; state = mParent[state])
      chain.push_back(state);
    std::reverse(chain.begin(), chain.end());
    return chain;
  }

  std::vector<int> PushPlanner::BlockCellsTo(int target) const
  {
    std::vector<int> cells;
    for (int state : Chain(target))
      cells.push_back(CellOf(state));
    return cells;
  }

  std::optional<ActionPlan> PushPlanner::PlanTo(int target)
  {
    const std::vector<int> chain = Chain(target);
    if (chain.empty())
      return std::nullopt;
    // Played on a copy of the start: the walk before each push is the walk planner's way
    // to the side the push needs, ending facing the push; it is as short as the search's.
    ActionPlan plan;
    Position position = mStart;
    Direction facing = mFacing;
    plan.cells.push_back(position.GetPlayer());
    for (std::size_t push = 1; push < chain.size(); ++push)
    {
      const int from = CellOf(chain[push - 1]);
      const Direction direction = Opposite(SideOf(chain[push]));
      const int behind = mBoard->Neighbour(from, Opposite(direction));
      if (position.GetPlayer() != behind || facing != direction)
      {
        mWalk.Start(position, facing, behind);
        const WalkResult walk = mWalk.WayTo(behind, direction);
        plan.actions.insert(plan.actions.end(), walk.plan.actions.begin(), walk.plan.actions.end());
        plan.cells.insert(plan.cells.end(), walk.plan.cells.begin() + 1, walk.plan.cells.end());
        plan.moves += walk.plan.moves;
        plan.turns += walk.plan.turns;
      }
      plan.actions.push_back(PlanAction::Forward);
      position.Push(from, direction);
      plan.cells.push_back(from);
      ++plan.moves;
      ++plan.pushes;
      facing = direction;
    }
    return plan;
  }
}
