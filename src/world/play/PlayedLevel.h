// The level being played as its start shows it: the level in the plain-text notation, its
// board for checking solutions, and where its solutions are kept (the records' key, and the
// turn into the key's orientation for a custom level). Copying it as shared text and checking
// a pasted solution for it both start here.
#pragma once

#include "world/level/LevelIdentity.h"
#include "world/level/LevelText.h"
#include "world/rules/Board.h"
#include "world/rules/SolutionNotation.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Vellmarch
{
  class Map;
  class SolutionBook;

  class PlayedLevel
  {
  public:
    // The map at its start, at rest; none for a map that is no playable level.
    static std::unique_ptr<PlayedLevel> Of(const Map& map, std::string key, GridSymmetry toKey, std::string title);

    const TextLevel& Level() const { return mLevel; }
    const Rules::Board& Board() const { return *mBoard; }
    std::shared_ptr<const Rules::Board> SharedBoard() const { return mBoard; }
    const std::string& Key() const { return mKey; }

    // Letters kept under the key, turned to the level as played, and back.
    std::string FromKept(std::string_view letters) const;
    std::string ToKept(std::string_view letters) const;

    // The level as shared text with its fewest-moves solution from the book, if one is kept.
    std::string ShareText(const SolutionBook& book) const;

    // What a pasted text held for this level.
    struct PastedCheck
    {
      // No solution for this level in the text: none alone, and no level like this one with one.
      bool found = false;
      Rules::SolutionCheck check;
    };
    // Finds a solution for this level in the text (alone, or under a copy of this level however
    // turned), checks it from the start and keeps it in the book when it solves.
    PastedCheck CheckPasted(const std::string& text, SolutionBook& book) const;

  private:
    TextLevel mLevel;
    std::shared_ptr<const Rules::Board> mBoard;
    std::string mKey;
    GridSymmetry mToKey;
  };
}
