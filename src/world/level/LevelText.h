// The one reader of levels written in the common plain-text notation ("#" wall, "$" block,
// "." goal, "@" player, "*" block on a goal, "+" player on a goal, floor as a space, "-" or
// "_"): several levels in a file, separated by blank lines, with "Title:"/"Author:" lines,
// bare title lines, ";" comments, "Comment:" blocks and other programs' header lines (kept
// out of the boards), and the shipped levels' own header lines ("Name", "Author", "Facing",
// "Light"). The game's importer, the map tool, the solver tool and the solver's view of a
// map all read levels through it; LevelCheck says which levels can be played.
#pragma once

#include "world/level/LevelProblem.h"
#include "world/rules/Direction.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Vellmarch
{
  // A lantern asked for by a "Light: x,y[,r,g,b]" line.
  struct LevelLight
  {
    int x = 0;
    int y = 0;
    std::optional<std::array<std::uint8_t, 3>> color;
    // The file line that asked for it, for messages.
    int line = 0;
  };

  // One level of a text file. Those that Parse returns have passed LevelCheck::Check.
  struct TextLevel
  {
    // Rows and columns of the grid, walls included.
    static constexpr int MaxSide = 256;

    // Cells are addressed (x, y): x the column, y the row, both from 0.
    char CharAt(int x, int y) const;
    int Width() const;
    int Height() const { return static_cast<int>(rows.size()); }
    // Cells holding one of the characters, in reading order.
    std::vector<std::array<int, 2>> CellsOf(const std::string& chars) const;
    std::array<int, 2> Player() const;

    // From "Title:" or "Name:" or a title line next to the grid, else "Level <number>".
    std::string title;
    bool ownTitle = false;
    std::string author;
    // From a "Facing:" line; where none says, the way with the longest free view from the
    // start, north first on a tie.
    Rules::Direction facing = Rules::Direction::North;
    std::vector<LevelLight> lights;
    // Grid rows, floor written as spaces, without trailing blanks; beyond a row's end lies
    // nothing.
    std::vector<std::string> rows;
    // 1-based position of the level in its file and the file line of its first row.
    int number = 0;
    int firstLine = 0;
  };

  // The levels of one file and a message for each level that was skipped.
  struct LevelTextFile
  {
    std::vector<TextLevel> levels;
    std::vector<std::string> messages;
  };

  namespace LevelText
  {
    // The text's lines, each without its trailing blanks: "\n", "\r\n" or a lone "\r" ends
    // one, and a byte-order mark before the first is dropped.
    std::vector<std::string> Lines(const std::string& text);

    // Every playable level of the text; fileName only names the file in the messages, which
    // read "<file>, level <n> \"<title>\", line <k>: <reason>".
    LevelTextFile Parse(const std::string& text, const std::string& fileName);

    // Parse on a file's text, named in the messages as given; a file that cannot be read
    // gives the message "<file>: the file cannot be read" and no level.
    LevelTextFile Load(const std::string& path);

    // Load on a file that must hold exactly one level, and a playable one: the shipped
    // levels. Throws LevelProblem (line 0) with the whole message otherwise.
    TextLevel LoadSingle(const std::string& path);

    // How the level is named to the player: its own title, else "<file>, level <number>".
    std::string DisplayName(const TextLevel& level, const std::string& fileName);

    // A name for the level's content that stays the same wherever the level is read from:
    // "custom:" and 16 hex digits of a hash over its rows.
    std::string ContentKey(const TextLevel& level);
  }
}
