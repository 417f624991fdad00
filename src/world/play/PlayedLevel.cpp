// The level being played, copied out and checked against pasted solutions.
#include "world/play/PlayedLevel.h"

#include "world/level/LevelProblem.h"
#include "world/level/LevelShare.h"
#include "world/play/SolverBoard.h"
#include "world/records/SolutionBook.h"

#include <algorithm>

namespace Vellmarch
{
  namespace
  {
    // An empty row counts as blank as well, since find_first_not_of then finds nothing.
    bool IsBlank(const std::string& row)
    {
      return row.find_first_not_of(' ') == std::string::npos;
    }

    // The rows without the blank ones above and below the level, which would read as the
    // end of it, and without blanks at their ends.
    std::vector<std::string> TidyRows(std::vector<std::string> rows)
    {
      // Trailing spaces go: "  #  " becomes "  #". For a row of only spaces, npos + 1 wraps to 0,
      // so the whole row is erased.
      for (std::string& row : rows)
        row.erase(row.find_last_not_of(' ') + 1);
      // Drops the blank rows above the level.
      rows.erase(rows.begin(), std::find_if_not(rows.begin(), rows.end(), IsBlank));
      while (!rows.empty() && IsBlank(rows.back()))
        rows.pop_back();
      return rows;
    }
  }

  // A LevelProblem thrown while reading the map or building its board gives null. The board is
  // built before the level is moved out of the MapLevel. The rows are tidied afterwards, and the
  // given title replaces the map's own.
  std::unique_ptr<PlayedLevel> PlayedLevel::Of(const Map& map, std::string key, GridSymmetry toKey, std::string title)
  {
    auto played = std::make_unique<PlayedLevel>();
    try
    {
      MapLevel level = LevelOfMap(map);
      played->mBoard = SolverBoardOf(level);
      played->mLevel = std::move(level.level);
    }
    catch (const LevelProblem&)
    {
      return nullptr;
    }
    played->mLevel.rows = TidyRows(std::move(played->mLevel.rows));
    played->mLevel.title = std::move(title);
    played->mLevel.ownTitle = true;
    played->mKey = std::move(key);
    played->mToKey = toKey;
    return played;
  }

  // The identity is rebuilt from the stored key and symmetry on each call.
  std::string PlayedLevel::FromKept(std::string_view letters) const
  {
    return LevelIdentity{mKey, mToKey}.FromKeyOrientation(letters);
  }

  std::string PlayedLevel::ToKept(std::string_view letters) const
  {
    return LevelIdentity{mKey, mToKey}.ToKeyOrientation(letters);
  }

  // With no entry in the book, the level is written with an empty solution.
  std::string PlayedLevel::ShareText(const SolutionBook& book) const
  {
    const SolutionBook::Entry* entry = book.Find(mKey);
    return LevelShare::Write(mLevel, entry ? FromKept(entry->fewestMoves.letters) : std::string());
  }

  // A solution standing alone in the text comes first. Otherwise the first shared level that has a
  // solution and the same identity key is used. Its solution is turned into the key's orientation,
  // then into this level's orientation. Nothing found returns found = false.
  PlayedLevel::PastedCheck PlayedLevel::CheckPasted(const std::string& text, SolutionBook& book) const
  {
    const SharedText shared = LevelShare::Read(text, "pasted text");
    std::optional<std::string> solution = shared.solutionAlone;
    if (!solution)
    {
      // A copy of this level, however turned or drawn: its solution turned to this one.
      const LevelIdentity own = LevelIdentity::Of(mLevel);
      for (const SharedLevel& candidate : shared.levels)
      {
        const LevelIdentity identity = LevelIdentity::Of(candidate.level);
        if (candidate.solution.empty() || identity.key != own.key)
          continue;
        solution = own.FromKeyOrientation(identity.ToKeyOrientation(candidate.solution));
        break;
      }
    }
    if (!solution)
      return {};
    // The check starts from the board of the level's start, not from the map's present position.
    PastedCheck pasted{true, Rules::CheckSolution(*mBoard, *solution)};
    if (pasted.check.Solved())
      book.Record(mKey, ToKept(pasted.check.letters));
    return pasted;
  }
}
