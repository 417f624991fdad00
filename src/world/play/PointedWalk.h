// A way the player walks by itself after pointing: its turns and steps are handed to the
// player one at a time, as the presses of the turn and forward keys, so they are animated,
// sounded, counted and filed for undo like any step. A walk is one undo group; a push-to
// makes a group of each push with the walk before it. It stops early when asked (after the
// step under way) or when the player does not end up where the way said.
#pragma once

#include "framework/PlayerAction.h"
#include "world/rules/ActionPlan.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace Vellmarch
{
  class Map;
  class MoveHistory;

  // The key press that carries out a planned action.
  Utils::PlayerActionType PlayerActionOf(Rules::PlanAction action);

  class PointedWalk
  {
  public:
    // The way's actions and the player's cells along it (the plan's cells as map cells); with
    // groupByPush each push closes an undo group. The first action opens the first group.
    void Start(const Rules::ActionPlan& plan, std::vector<glm::ivec2> cells, bool groupByPush);
    // No further action is handed over; the step under way ends as usual.
    void Stop();
    // Actions are still to be handed over, or the last one has not been filed yet.
    bool IsWalking() const { return mWalking; }

    // Before the map's update: once the map is at rest, presses the next action, or ends the
    // walk (and its undo group) when none is left.
    void BeforeUpdate(const Map& map, Utils::PlayerActionMap& actions, MoveHistory& history);
    // After an update in which a step or turn ended: the next action, to follow without a
    // pause; none after a push, so the map comes to rest and the push is judged.
    std::optional<Utils::PlayerActionType> NextWithoutPause(const Map& map, MoveHistory& history);

  private:
    // The next action if the player stands where the way expects it; else the walk stops.
    std::optional<Utils::PlayerActionType> TakeNext(const Map& map, MoveHistory& history);

    std::vector<Rules::PlanAction> mActions;
    std::vector<glm::ivec2> mCells;
    std::size_t mNext = 0;
    std::size_t mForwards = 0;
    bool mWalking = false;
    bool mGroupByPush = false;
    std::uint32_t mPushesAtGroupStart = 0;
    // The pushes when the last action was handed over: more now means it pushed.
    std::uint32_t mPushesBeforeLast = 0;
  };
}
