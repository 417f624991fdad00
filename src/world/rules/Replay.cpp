// Playing a solution string by the push rule.
#include "world/rules/Replay.h"

#include "world/rules/Position.h"

#include <cctype>

namespace Vellmarch::Rules
{
  ReplayResult Replay(const Board& board, std::string_view solution)
  {
    ReplayResult result;
    Position position(board);
    // Goals that only blocks in sealed pockets hold are covered before any push.
    result.completed = position.IsComplete();
    int letterNumber = 0;
    for (char letter : solution)
    {
      if (std::isspace(static_cast<unsigned char>(letter)))
        continue;
      ++letterNumber;
      const std::string where = "letter " + std::to_string(letterNumber) + " '" + std::string(1, letter) + "'";
      if (result.completed)
      {
        result.error = where + ": the level is already complete";
        return result;
      }
      const std::optional<Direction> direction = DirectionOfLetter(letter);
      if (!direction)
      {
        result.error = where + ": not one of u d l r U D L R";
        return result;
      }
      const bool push = std::isupper(static_cast<unsigned char>(letter)) != 0;
      const StepOutcome outcome = position.OutcomeOf(*direction);
      if (outcome == StepOutcome::Blocked)
      {
        result.error = where + ": walks into a wall";
        return result;
      }
      if (push != (outcome != StepOutcome::Moved))
      {
        result.error = where + (push ? ": there is no block to push" : ": walks into a block (pushes are uppercase)");
        return result;
      }
      if (outcome == StepOutcome::BlockStuck)
      {
        result.error = where + ": the block cannot move (wall or block behind it)";
        return result;
      }
      position.Step(*direction);
      if (push)
      {
        ++result.pushes;
        result.completed = position.IsComplete();
      }
      ++result.moves;
    }
    return result;
  }
}
