// Replaying a planned way by the push rule.
#include "world/rules/ActionPlan.h"

namespace Vellmarch::Rules
{
  int AppendTurns(std::vector<PlanAction>& actions, Direction from, Direction to)
  {
    // TurnsBetween gives 0, 1 or 2. For 2, a half turn, TurnLeft(from) is never the target, so two
    // right turns are appended. From North to West, TurnLeft(North) is West, which gives one left
    // turn.
    const int turns = TurnsBetween(from, to);
    const PlanAction turn = TurnLeft(from) == to ? PlanAction::TurnLeft : PlanAction::TurnRight;
    actions.insert(actions.end(), static_cast<std::size_t>(turns), turn);
    return turns;
  }

  ActionReplay PlayActions(Position& position, Direction facing, const std::vector<PlanAction>& actions)
  {
    ActionReplay replay;
    for (PlanAction action : actions)
    {
      if (action == PlanAction::TurnLeft || action == PlanAction::TurnRight)
      {
        // A turn changes only the facing: the position is untouched and no letter is written.
        facing = action == PlanAction::TurnLeft ? TurnLeft(facing) : TurnRight(facing);
        ++replay.turns;
        continue;
      }
      const StepOutcome outcome = position.Step(facing).outcome;
      // The replay stops at the first forward that is neither a step nor a push. Moves, pushes and
      // letters then count only the forwards before it, and facing is the one held there. The
      // message numbers that forward from 1.
      if (outcome != StepOutcome::Moved && outcome != StepOutcome::Pushed)
      {
        replay.error = "forward " + std::to_string(replay.moves + 1) + " is stopped: " +
                       (outcome == StepOutcome::Blocked ? "a wall ahead" : "the block ahead cannot move");
        break;
      }
      const bool pushed = outcome == StepOutcome::Pushed;
      replay.letters.push_back(pushed ? PushLetter(facing) : StepLetter(facing));
      ++replay.moves;
      replay.pushes += pushed ? 1 : 0;
    }
    replay.facing = facing;
    return replay;
  }

  std::string MoveLetters(const Position& position, Direction facing, const std::vector<PlanAction>& actions)
  {
    // Played on a copy so the caller's position stays as it was. The error of a stopped replay is
    // dropped, and only the letters up to the stop come back.
    Position copy = position;
    return PlayActions(copy, facing, actions).letters;
  }
}
