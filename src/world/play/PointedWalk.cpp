// Handing a pointed way to the player one action at a time.
#include "world/play/PointedWalk.h"

#include "world/map/Map.h"
#include "world/play/MoveHistory.h"
#include "world/play/Player.h"

namespace Vellmarch
{
  // Forward has no case of its own: it leaves the switch and, like any value the switch does not
  // name, gets MoveForward.
  Utils::PlayerActionType PlayerActionOf(Rules::PlanAction action)
  {
    switch (action)
    {
    case Rules::PlanAction::TurnLeft:
      return Utils::PlayerActionType::TurnLeft;
    case Rules::PlanAction::TurnRight:
      return Utils::PlayerActionType::TurnRight;
    case Rules::PlanAction::Forward:
      break;
    }
    return Utils::PlayerActionType::MoveForward;
  }

  namespace
  {
    // The position is truncated to int, with x staying x and z becoming the cell's y, so a player
    // at (3.5, 0.5, 2.5) stands in cell (3, 2).
    glm::ivec2 CellOf(const Map& map)
    {
      const glm::vec3& position = map.GetPlayer()->GetPosition();
      return {static_cast<int>(position.x), static_cast<int>(position.z)};
    }
  }

  void PointedWalk::Start(const Rules::ActionPlan& plan, std::vector<glm::ivec2> cells, bool groupByPush)
  {
    // Every counter is reset, so a new walk can replace one still going; mWalking is set here and
    // cleared only by BeforeUpdate once no action is left.
    mActions = plan.actions;
    mCells = std::move(cells);
    mNext = 0;
    mForwards = 0;
    mGroupByPush = groupByPush;
    mWalking = true;
    mPushesAtGroupStart = 0;
  }

  void PointedWalk::Stop()
  {
    // Cutting the actions at mNext makes the next TakeNext find none left, so the following
    // BeforeUpdate at rest ends the walk and closes its group.
    mActions.resize(mNext);
  }

  void PointedWalk::BeforeUpdate(const Map& map, Utils::PlayerActionMap& actions, MoveHistory& history)
  {
    if (!mWalking || !MoveHistory::IsAtRest(map))
      return;
    if (const std::optional<Utils::PlayerActionType> next = TakeNext(map, history))
    {
      actions.at(*next).active = true;
      return;
    }
    // At rest after the last action: its step has been filed.
    mWalking = false;
    history.EndGroup();
  }

  std::optional<Utils::PlayerActionType> PointedWalk::NextWithoutPause(const Map& map, MoveHistory& history)
  {
    // A push count that differs from the one taken when the last action was handed over means that
    // action pushed, so the next one waits for BeforeUpdate at rest.
    if (!mWalking || map.GetPlayer()->GetPushes() != mPushesBeforeLast)
      return std::nullopt;
    return TakeNext(map, history);
  }

  std::optional<Utils::PlayerActionType> PointedWalk::TakeNext(const Map& map, MoveHistory& history)
  {
    if (mNext >= mActions.size())
      return std::nullopt;
    const Player& player = *map.GetPlayer();
    // mCells[k] is where the player must stand after k forward steps, and a turn leaves mForwards
    // as it is: for TurnLeft, Forward, Forward with cells {a, b, c} the checks are a, a, b.
    if (mForwards >= mCells.size() || CellOf(map) != mCells[mForwards])
    {
      Stop();
      return std::nullopt;
    }
    if (mNext == 0 || (mGroupByPush && player.GetPushes() != mPushesAtGroupStart))
    {
      // The push before this action closes its group; the walk to the next push opens one.
      history.BeginGroup(map);
      mPushesAtGroupStart = player.GetPushes();
    }
    // The count is taken before the action is pressed, so it is the baseline that NextWithoutPause
    // compares with after the action ends.
    mPushesBeforeLast = player.GetPushes();
    const Rules::PlanAction action = mActions[mNext++];
    if (action == Rules::PlanAction::Forward)
      ++mForwards;
    return PlayerActionOf(action);
  }
}
