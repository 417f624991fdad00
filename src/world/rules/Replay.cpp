// Playing a solution string by the push rule, with the letters' case checked.
#include "world/rules/Replay.h"

#include "world/rules/SolutionNotation.h"

namespace Vellmarch::Rules
{
  namespace
  {
    std::string Reason(SolutionFault fault)
    {
      switch (fault)
      {
      case SolutionFault::InvalidLetter:
        return "not one of u d l r U D L R";
      case SolutionFault::TooLong:
        return "more than " + std::to_string(MaxSolutionMoves) + " moves";
      case SolutionFault::Wall:
        return "walks into a wall";
      case SolutionFault::BlockStuck:
        return "the block cannot move (wall or block behind it)";
      case SolutionFault::NoBlockToPush:
        return "there is no block to push";
      case SolutionFault::StepIntoBlock:
        return "walks into a block (pushes are uppercase)";
      case SolutionFault::AfterSolved:
        return "the level is already complete";
      case SolutionFault::None:
      case SolutionFault::NotSolved:
        break;
      }
      // None and NotSolved fall through to an empty reason; Replay never builds a message for
      // them.
      return {};
    }
  }

  ReplayResult Replay(const Board& board, std::string_view solution)
  {
    // The case must match here: a capital with no block ahead, or a small letter into a block, is
    // a fault instead of being read as whatever the board allows.
    const SolutionCheck check = CheckSolution(board, solution, LetterCase::MustMatch);
    ReplayResult result{check.completed, check.moves, check.pushes, {}};
    // NotSolved is no error: completed stays false and error stays empty, so a solution that stops
    // short reads as unfinished, not as illegal.
    if (check.fault != SolutionFault::None && check.fault != SolutionFault::NotSolved)
    {
      // A run count or a group left open at the end has no letter to name.
      const std::string where = check.faultLetter == '\0' ? "the end" : "'" + std::string(1, check.faultLetter) + "'";
      // faultMove counts written-out letters from 1, so "3r" counts as three; a fault at the
      // twelfth move on 'U' reads "letter 12 'U': there is no block to push".
      result.error = "letter " + std::to_string(check.faultMove) + " " + where + ": " + Reason(check.fault);
    }
    return result;
  }
}
