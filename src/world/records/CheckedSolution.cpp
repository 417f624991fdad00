// Checking a brought solution and keeping it when it solves its level.
#include "world/records/CheckedSolution.h"

#include "world/level/LevelIdentity.h"
#include "world/records/MapBests.h"
#include "world/records/SolutionBook.h"
#include "world/rules/Board.h"

namespace Vellmarch
{
  Rules::SolutionCheck CheckAndRecordSolution(const TextLevel& level, std::string_view solution, SolutionBook& book,
                                              MapBests& bests)
  {
    // The board is built from the level as brought, and the solution is checked on it alone.
    const Rules::Board board(level);
    Rules::SolutionCheck check = Rules::CheckSolution(board, solution);
    if (!check.Solved())
      return check;
    const LevelIdentity identity = LevelIdentity::Of(level);
    // The letters are turned into the orientation of the level's identity key before they are kept
    // under it.
    book.Record(identity.key, identity.ToKeyOrientation(check.letters));
    // The moves and pushes are narrowed to 32 bits for the bests.
    bests.Record(identity.key, static_cast<std::uint32_t>(check.moves), static_cast<std::uint32_t>(check.pushes));
    return check;
  }
}
