#pragma once
// A way for the player as the game walks it: quarter turns on the spot and steps forward,
// each forward a move (a push when a block is ahead). The walk and push planners give
// them; PlayActions replays them by the push rule and writes their move letters.
#include "world/rules/Direction.h"
#include "world/rules/Position.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vellmarch::Rules
{
  enum class PlanAction : std::uint8_t
  {
    TurnLeft,
    TurnRight,
    Forward
  };

  struct ActionPlan
  {
    std::vector<PlanAction> actions;
    // The player's cells: where it starts, then one for each forward.
    std::vector<int> cells;
    int moves = 0;  // forwards, pushes included
    int pushes = 0; // forwards into the block
    int turns = 0;  // quarter turns, a half turn counting two
  };

  // Quarter turns from one facing to another: 0, 1 or 2.
  constexpr int TurnsBetween(Direction from, Direction to)
  {
    const int clockwise = (IndexOf(to) - IndexOf(from) + 4) % 4;
    return clockwise == 3 ? 1 : clockwise;
  }

  // Appends the turns that bring the player from one facing to another (a half turn as two
  // right turns) and returns how many.
  int AppendTurns(std::vector<PlanAction>& actions, Direction from, Direction to);

  struct ActionReplay
  {
    int moves = 0;
    int pushes = 0;
    int turns = 0;
    Direction facing = Direction::North; // at the end
    std::string letters;                 // l u r d steps, L U R D pushes
    std::string error;                   // empty when every forward was a step or a push
  };

  // Plays the actions on the position from the facing: a forward steps or pushes by the push
  // rule; one that the rule stops is an error and ends the replay there.
  ActionReplay PlayActions(Position& position, Direction facing, const std::vector<PlanAction>& actions);

  // The move letters of the actions played from the position, which stays as it is.
  std::string MoveLetters(const Position& position, Direction facing, const std::vector<PlanAction>& actions);
}
