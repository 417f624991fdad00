// Levels and their solutions as text to share: written in the notation the one reader reads,
// with a "Title:" line and the solution below the grid under a "Solution" line, and read back
// from pasted text as levels with the solutions written under them, or as a solution alone.
#pragma once

#include "world/level/LevelText.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vellmarch
{
  struct SharedLevel
  {
    TextLevel level;
    // The move text under the level's "Solution" line, as written; empty when there is none.
    std::string solution;
  };

  struct SharedText
  {
    std::vector<SharedLevel> levels;
    // Text of move letters, run counts and groups alone (or under a "Solution" line with no
    // level before it): a solution for a level the player names elsewhere.
    std::optional<std::string> solutionAlone;
    // The reader's messages for levels it skipped, and solutions that follow no level.
    std::vector<std::string> messages;
  };

  namespace LevelShare
  {
    // "Title: <title>", "Author: <author>" when the level has one, the rows, and when a
    // solution in plain letters is given, a blank line, "Solution (<n> moves, <m> pushes)"
    // and the letters in lines of at most LettersPerLine.
    std::string Write(const TextLevel& level, std::string_view solution);

    // fileName names the text in the messages, as LevelText::Parse does.
    SharedText Read(const std::string& text, const std::string& fileName);

    inline constexpr std::size_t LettersPerLine = 70;
  }
}
