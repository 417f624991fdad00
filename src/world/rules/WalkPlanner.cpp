// Fewest steps by a search outward from the player, then fewest turns over the ways of
// fewest steps, keyed by the direction of the last step: each cell is final once the cells
// one step nearer are, so one pass in search order settles both.
#include "world/rules/WalkPlanner.h"

#include <algorithm>

namespace Vellmarch::Rules
{
  // mTurns keeps four entries per cell, one per arrival direction. Start must run before any
  // query, since it sets the generation that marks cells reached.
  WalkPlanner::WalkPlanner(const Board& board)
      : mBoard(&board), mPosition(board), mSeen(static_cast<std::size_t>(board.GetCellCount()), 0),
        mSteps(static_cast<std::size_t>(board.GetCellCount()), 0),
        mTurns(static_cast<std::size_t>(board.GetCellCount()) * 4, kNoWay)
  {
  }

  void WalkPlanner::Start(const Position& position, Direction facing, int stopAt)
  {
    mPosition = position;
    mFacing = facing;
    mStart = position.GetPlayer();
    // Bumping the generation unmarks every cell at once. Only when it wraps to 0, which the
    // cleared marks would match, are the marks reset and counting begun again at 1.
    if (++mGeneration == 0) // the marks wrapped round: clear them once
    {
      std::fill(mSeen.begin(), mSeen.end(), 0);
      mGeneration = 1;
    }
    mOrder.assign(1, mStart);
    mSeen[mStart] = mGeneration;
    mSteps[mStart] = 0;
    // The start arrives only in the player's facing, at no turns, so a first step in any other
    // direction pays the turns away from that facing.
    for (Direction direction : kClockwise)
      TurnsArriving(mStart, direction) = direction == facing ? 0 : kNoWay;

    for (std::size_t next = 0; next < mOrder.size(); ++next)
    {
      const int cell = mOrder[next];
      // Cells come out in order of steps. Once a cell as far as stopAt is taken, every nearer cell
      // has been expanded, and stopAt's turn counts, fed only by cells one step nearer, are final.
      if (stopAt != kEverywhere && IsReachable(stopAt) && mSteps[cell] >= mSteps[stopAt])
        break; // every way to stopAt is settled
      for (Direction step : kClockwise)
      {
        const int neighbour = mBoard->Neighbour(cell, step);
        if (!IsReachable(neighbour))
        {
          // A cell met for the first time counts only when the position holds it free. Its turn
          // counts start at kNoWay so that the minimum below fills them.
          if (!position.IsFree(neighbour))
            continue;
          mSeen[neighbour] = mGeneration;
          mSteps[neighbour] = mSteps[cell] + 1;
          for (Direction direction : kClockwise)
            TurnsArriving(neighbour, direction) = kNoWay;
          mOrder.push_back(neighbour);
        }
        else if (mSteps[neighbour] != mSteps[cell] + 1)
          continue;
        // Fewest turns to step into the neighbour: over each arrival at cell, its turns plus the
        // turn from that arrival to the step. kNoWay is 1 << 30, so a sum with it stays in range
        // and loses to any real count.
        int best = kNoWay;
        for (Direction arrival : kClockwise)
          best = std::min(best, TurnsArriving(cell, arrival) + TurnsBetween(arrival, step));
        TurnsArriving(neighbour, step) = std::min(TurnsArriving(neighbour, step), best);
      }
    }
  }

  WalkResult WalkPlanner::WayTo(int target) const
  {
    return Way(target, -1);
  }

  WalkResult WalkPlanner::WayTo(int target, Direction endFacing) const
  {
    return Way(target, IndexOf(endFacing));
  }

  WalkResult WalkPlanner::Way(int target, int endFacing) const
  {
    WalkResult result;
    // A wall or off-board cell is NotFloor and a block's cell is Block before reachability is
    // asked.
    if (target < 0 || target >= mBoard->GetCellCount() || !mBoard->IsFloor(target))
      result.outcome = WalkOutcome::NotFloor;
    else if (mPosition.HasBlock(target))
      result.outcome = WalkOutcome::Block;
    else if (!IsReachable(target))
      result.outcome = WalkOutcome::Unreachable;
    else
      result.outcome = WalkOutcome::Found;
    if (result.outcome != WalkOutcome::Found)
      return result;

    // Without an end facing the last direction costs nothing; with one, the turns to face it are
    // counted when the arrival is chosen.
    auto finalTurns = [endFacing](Direction arrival) {
      return endFacing < 0 ? 0 : TurnsBetween(arrival, static_cast<Direction>(endFacing));
    };
    // The last step's direction, then back one step at a time along turns that add up.
    Direction arrival = mFacing;
    int best = kNoWay;
    for (Direction direction : kClockwise)
      if (TurnsArriving(target, direction) + finalTurns(direction) < best)
      {
        best = TurnsArriving(target, direction) + finalTurns(direction);
        arrival = direction;
      }
    std::vector<Direction> steps;
    // Back from the target: the previous cell lies one step against the arrival, and its arrival
    // is a direction whose turns plus this turn match, one of which the forward pass ensured.
    for (int cell = target; cell != mStart;)
    {
      steps.push_back(arrival);
      const int previous = mBoard->Neighbour(cell, Opposite(arrival));
      const int turns = TurnsArriving(cell, arrival);
      for (Direction before : kClockwise)
        if (TurnsArriving(previous, before) + TurnsBetween(before, arrival) == turns)
        {
          arrival = before;
          break;
        }
      cell = previous;
    }
    std::reverse(steps.begin(), steps.end());

    ActionPlan& plan = result.plan;
    plan.cells.push_back(mStart);
    Direction facing = mFacing;
    for (Direction step : steps)
    {
      // Each step adds the turns from the current facing, then one forward; cells ends with moves
      // + 1 entries.
      plan.turns += AppendTurns(plan.actions, facing, step);
      plan.actions.push_back(PlanAction::Forward);
      plan.cells.push_back(mBoard->Neighbour(plan.cells.back(), step));
      facing = step;
    }
    if (endFacing >= 0)
      plan.turns += AppendTurns(plan.actions, facing, static_cast<Direction>(endFacing));
    plan.moves = static_cast<int>(steps.size());
    return result;
  }
}
