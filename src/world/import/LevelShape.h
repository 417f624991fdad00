// The shape of a checked level as the dressing and the sectors see it: its inside, the rooms
// (cells in some 2x2 open square, joined along edges), the rectangles that cover a set of
// cells, and which inside cells can be seen from which.
#pragma once

#include "world/level/LevelText.h"

#include <vector>

namespace Vellmarch
{
  // A cell (x column, y row); cells sort in reading order.
  struct LevelCell
  {
    int x = 0;
    int y = 0;

    bool operator==(const LevelCell& other) const { return x == other.x && y == other.y; }
    bool operator<(const LevelCell& other) const { return y != other.y ? y < other.y : x < other.x; }
  };

  // A rectangle of cells, ends exclusive.
  struct LevelRect
  {
    int startX = 0;
    int startY = 0;
    int endX = 0;
    int endY = 0;

    bool Contains(const LevelCell& cell) const
    {
      return startX <= cell.x && cell.x < endX && startY <= cell.y && cell.y < endY;
    }
  };

  class LevelShape
  {
  public:
    // Throws LevelProblem when the level's inside is not closed (LevelCheck::InsideCells).
    explicit LevelShape(const TextLevel& level);

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    bool IsInside(const LevelCell& cell) const;
    // A cell of a sealed pocket: drawn, never reached.
    bool IsPocket(const LevelCell& cell) const;
    // A "#" of the grid; cells beyond a row's end are no walls.
    bool IsWall(const LevelCell& cell) const;
    // In reading order.
    const std::vector<LevelCell>& InsideCells() const { return mInsideCells; }
    // In reading order.
    const std::vector<LevelCell>& PocketCells() const { return mPocketCells; }
    // Rooms in the reading order of their first cells, each in reading order.
    const std::vector<std::vector<LevelCell>>& Rooms() const { return mRooms; }

    // Covers the cells with rectangles, the largest first (the earliest in reading order on
    // a tie).
    static std::vector<LevelRect> Rectangles(const std::vector<LevelCell>& cells, int width, int height);

    // Whether some point of the other cell (its centre, corners and edge middles, a little
    // inwards) can be seen from the centre of the cell: only cells outside the inside block
    // the view; blocks do not, since they move.
    bool CanSee(const LevelCell& from, const LevelCell& other) const;

  private:
    bool RayIsClear(double ax, double ay, double bx, double by) const;

    const TextLevel& mLevel;
    int mWidth = 0;
    int mHeight = 0;
    std::vector<bool> mInside;
    std::vector<LevelCell> mInsideCells;
    std::vector<bool> mPocket;
    std::vector<LevelCell> mPocketCells;
    std::vector<std::vector<LevelCell>> mRooms;
  };
}
