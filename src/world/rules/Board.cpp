// Building a level's board from a checked level.
#include "world/rules/Board.h"

#include "world/level/LevelCheck.h"
#include "world/level/LevelProblem.h"

#include <algorithm>
#include <string>

namespace Vellmarch::Rules
{
  Board::Board(const TextLevel& level)
  {
    // One cell of void is added on each side, so a 5 by 3 level gives a 7 by 5 grid of 35 cells.
    // Neighbour of any level cell then stays inside the vectors.
    mWidth = level.Width() + 2;
    mHeight = level.Height() + 2;
    // The offsets are listed in the Direction order North, East, South, West, because Neighbour
    // indexes them by the enum's value; north is one padded row up.
    mOffsets = {-mWidth, 1, mWidth, -1};
    mFloor.assign(GetCellCount(), 0);
    mGoal.assign(GetCellCount(), 0);

    // Floor is the inside and the sealed pockets; the rest, walls and the outside, is not.
    const std::vector<bool> inside = LevelCheck::InsideCells(level);
    const std::vector<bool> pockets = LevelCheck::PocketCells(level, inside);
    std::vector<int> pocketBlocks;
    for (int row = 0; row < level.Height(); ++row)
      for (int column = 0; column < level.Width(); ++column)
      {
        // inside and pockets index the unpadded level as column + row * width, while cell indexes
        // the padded grid.
        const std::size_t index = static_cast<std::size_t>(column + row * level.Width());
        if (!inside[index] && !pockets[index])
          continue;
        const char symbol = level.CharAt(column, row);
        const int cell = CellAt(column, row);
        // Cells skipped above keep 0 in mFloor, so walls and the outside read as non-floor.
        mFloor[cell] = 1;
        if (symbol == '.' || symbol == '*' || symbol == '+')
        {
          mGoal[cell] = 1;
          mGoals.push_back(cell);
        }
        if (symbol == '$' || symbol == '*')
        {
          mBlocks.push_back(cell);
          if (pockets[index])
            pocketBlocks.push_back(cell);
        }
        if (symbol == '@' || symbol == '+')
          mPlayerStart = cell;
      }
    // Settling waits until mBlocks is complete, because SettleBlock looks the cell up there and
    // checks its goal flag; a pocket block that is not on a goal makes it throw LevelProblem.
    for (const int cell : pocketBlocks)
      SettleBlock(cell);
  }

  void Board::SettleBlock(int cell)
  {
    if (std::find(mBlocks.begin(), mBlocks.end(), cell) == mBlocks.end() || !IsGoal(cell))
      throw LevelProblem{"only a block that starts on a goal can be settled"};
    // mSettled stays empty until the first block is settled, and IsSettled reads empty as none
    // settled; resize keeps the earlier flags.
    mSettled.resize(GetCellCount(), 0);
    mSettled[cell] = 1;
  }
}
