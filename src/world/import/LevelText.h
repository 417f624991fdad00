// Reads levels written in the common plain-text notation ("#" wall, "$" block, "." goal,
// "@" player, "*" block on a goal, "+" player on a goal, floor as a space, "-" or "_"):
// several levels in a file, separated by blank lines, with "Title:"/"Author:" lines, bare
// title lines, ";" comments, "Comment:" blocks and other programs' header lines (kept out
// of the boards), and the shipped levels' own header lines ("Name", "Author", "Facing",
// "Light").
#pragma once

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
  };

  // One level of a text file, checked: exactly one player, at least one goal, no fewer
  // blocks than goals, closed outer wall, every unplaced block and empty goal within the
  // player's reach (blocks on goals may rest in sealed pockets).
  struct TextLevel
  {
    static constexpr int MaxSide = 256;

    // Cells are addressed (x, y): x the column, y the row, both from 0.
    char CharAt(int x, int y) const;
    int Width() const;
    int Height() const { return static_cast<int>(rows.size()); }
    // Cells holding one of the characters, in reading order.
    std::vector<std::array<int, 2>> CellsOf(const std::string& chars) const;
    std::array<int, 2> Player() const;

    // From "Title:" or a title line next to the grid, else "Level <number>".
    std::string title;
    bool ownTitle = false;
    std::string author;
    // "North", "East", "South" or "West"; where no line says, the way with the longest free
    // view from the start, north first on a tie.
    std::string facing;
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

  // Thrown by the checks; the text is the reason alone, the line the file line it points at.
  struct LevelProblem
  {
    std::string reason;
    int line = 0;
  };

  namespace LevelText
  {
    // Every level of the text; fileName only names the file in the messages, which read
    // "<file>, level <n> \"<title>\", line <k>: <reason>".
    LevelTextFile Parse(const std::string& text, const std::string& fileName);

    // The inside of a checked level: every cell the player or a block can reach, as a grid
    // of Width() x Height() flags (cell (x, y) at index x + y * width). Throws LevelProblem
    // when the outer wall is open, or an unplaced block or an empty goal lies out of reach,
    // or a placed block lies out in the open.
    std::vector<bool> InsideCells(const TextLevel& level);

    // The sealed pockets beside the inside (same grid): cells walled off from both the player
    // and the outside, which are drawn as scenery.
    std::vector<bool> PocketCells(const TextLevel& level, const std::vector<bool>& inside);

    // How the level is named to the player: its own title, else "<file>, level <number>".
    std::string DisplayName(const TextLevel& level, const std::string& fileName);

    // A name for the level's content that stays the same wherever the level is read from:
    // "custom:" and 16 hex digits of a hash over its rows.
    std::string ContentKey(const TextLevel& level);
  }
}
