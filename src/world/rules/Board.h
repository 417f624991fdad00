#pragma once
// The fixed part of a level: walls, floor, goals, and where the blocks and the player start.
// Cells are numbered row by row on a grid padded with one cell of void all round.
#include "world/level/LevelText.h"
#include "world/rules/Direction.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Vellmarch::Rules
{
  class Board
  {
  public:
    // The level must have passed LevelCheck::Check, as every level LevelText::Parse gives
    // has. A block on a goal in a sealed pocket counts as placed, as in the game.
    explicit Board(const TextLevel& level);

    int GetWidth() const { return mWidth; }   // of the padded grid
    int GetHeight() const { return mHeight; } // of the padded grid
    int GetCellCount() const { return mWidth * mHeight; }
    int GetLevelWidth() const { return mWidth - 2; }
    int GetLevelHeight() const { return mHeight - 2; }

    bool IsFloor(int cell) const { return mFloor[cell] != 0; }
    bool IsGoal(int cell) const { return mGoal[cell] != 0; }
    int Neighbour(int cell, Direction direction) const { return cell + mOffsets[static_cast<int>(direction)]; }

    const std::vector<int>& GetGoals() const { return mGoals; }
    const std::vector<int>& GetBlocks() const { return mBlocks; } // starting cells, ascending
    int GetPlayerStart() const { return mPlayerStart; }

    // A game under way may hold blocks that were pushed onto their goals: they count as
    // on target from the start. Only a starting block on a goal can be settled.
    void SettleBlock(int cell);
    bool IsSettled(int cell) const { return !mSettled.empty() && mSettled[cell] != 0; }
    // A starting block on a goal that still needs a push to count.
    bool StartsUnpushedOnGoal(int cell) const { return IsGoal(cell) && !IsSettled(cell); }

    // Column and row of a cell in the level's own coordinates, and the cell at them.
    int ColumnOf(int cell) const { return cell % mWidth - 1; }
    int RowOf(int cell) const { return cell / mWidth - 1; }
    int CellAt(int column, int row) const { return (row + 1) * mWidth + column + 1; }

  private:

    int mWidth = 0;
    int mHeight = 0;
    std::array<int, 4> mOffsets{};
    std::vector<uint8_t> mFloor;
    std::vector<uint8_t> mGoal;
    std::vector<uint8_t> mSettled;
    std::vector<int> mGoals;
    std::vector<int> mBlocks;
    int mPlayerStart = -1;
  };
}
