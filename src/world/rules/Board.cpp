// Building and checking a level's board.
#include "world/rules/Board.h"

#include "world/rules/LevelError.h"

#include <algorithm>
#include <string>

namespace Vellmarch::Rules
{
  namespace
  {
    std::string CellName(int column, int row)
    {
      return std::to_string(column) + "," + std::to_string(row);
    }
  }

  Board::Board(const Level& level)
  {
    size_t longest = 0;
    for (const std::string& row : level.rows)
      longest = std::max(longest, row.size());
    mWidth = static_cast<int>(longest) + 2;
    mHeight = static_cast<int>(level.rows.size()) + 2;
    // Cells are packed into 15 bits in the solver's states.
    if (mWidth * mHeight > 32767)
      throw LevelError("the level is too large (at most 32767 cells)");
    mOffsets = {-mWidth, mWidth, -1, 1};
    mFloor.assign(GetCellCount(), 0);
    mGoal.assign(GetCellCount(), 0);
    mVoid.assign(GetCellCount(), 1);

    int players = 0;
    int extraPlayerLine = 0;
    for (int row = 0; row < static_cast<int>(level.rows.size()); ++row)
    {
      const std::string& text = level.rows[row];
      const size_t firstWall = text.find('#');
      const size_t lastWall = text.rfind('#');
      for (int column = 0; column < static_cast<int>(text.size()); ++column)
      {
        const char symbol = text[column];
        const size_t at = static_cast<size_t>(column);
        const bool outside = firstWall == std::string::npos || at < firstWall || at > lastWall;
        if (outside)
        {
          if (symbol != ' ')
            throw LevelError("'" + std::string(1, symbol) + "' at " + CellName(column, row) +
                                 " lies outside the outer wall",
                             level.firstRowLine + row);
          continue;
        }
        const int cell = CellAt(column, row);
        mVoid[cell] = 0;
        if (symbol == '#')
          continue;
        mFloor[cell] = 1;
        if (symbol == '.' || symbol == '*' || symbol == '+')
        {
          mGoal[cell] = 1;
          mGoals.push_back(cell);
        }
        if (symbol == '$' || symbol == '*')
          mBlocks.push_back(cell);
        if (symbol == '@' || symbol == '+')
        {
          if (++players == 2)
            extraPlayerLine = level.firstRowLine + row;
          mPlayerStart = cell;
        }
      }
    }

    if (players != 1)
      throw LevelError("the level needs exactly one player (@ or +) but has " + std::to_string(players),
                       extraPlayerLine);
    if (mGoals.empty())
      throw LevelError("the level has no goal (. * or +)");
    if (mBlocks.size() < mGoals.size())
      throw LevelError("the level has " + std::to_string(mBlocks.size()) + " blocks for " +
                       std::to_string(mGoals.size()) + " goals");
    CheckEnclosed();
    CheckLights(level);
  }

  void Board::SettleBlock(int cell)
  {
    if (std::find(mBlocks.begin(), mBlocks.end(), cell) == mBlocks.end() || !IsGoal(cell))
      throw LevelError("only a block that starts on a goal can be settled");
    mSettled.resize(GetCellCount(), 0);
    mSettled[cell] = 1;
  }

  // Blocks can be pushed away, so the player may one day stand on any non-wall cell joined to the start.
  void Board::CheckEnclosed() const
  {
    std::vector<uint8_t> seen(GetCellCount(), 0);
    std::vector<int> open = {mPlayerStart};
    seen[mPlayerStart] = 1;
    while (!open.empty())
    {
      const int cell = open.back();
      open.pop_back();
      for (Direction direction : kDirections)
      {
        const int next = Neighbour(cell, direction);
        if (mVoid[next])
          throw LevelError("the player can walk off the map at " + CellName(ColumnOf(next), RowOf(next)) +
                           ": the floor there is not enclosed by walls");
        if (!mFloor[next] || seen[next])
          continue;
        seen[next] = 1;
        open.push_back(next);
      }
    }
  }

  void Board::CheckLights(const Level& level) const
  {
    for (const LevelLight& light : level.lights)
    {
      if (light.x < 0 || light.y < 0 || light.x >= GetLevelWidth() || light.y >= GetLevelHeight())
        throw LevelError("Light: " + CellName(light.x, light.y) + " lies outside the grid", light.line);
      if (!mFloor[CellAt(light.x, light.y)])
        throw LevelError("Light: " + CellName(light.x, light.y) + " is not a floor cell", light.line);
    }
  }
}
