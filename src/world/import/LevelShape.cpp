// A level's inside, rooms and sectors.
#include "world/import/LevelShape.h"

#include "world/level/LevelCheck.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vellmarch
{
  namespace
  {
    // Targets at Inset and Far keep floor(other + t) equal to the other cell's own coordinate, so
    // each sight ray ends strictly inside that cell and never on a border it shares with a
    // neighbour.
    constexpr double Inset = 0.05;
    constexpr double Far = 1.0 - Inset;
    // Where a sight line may end in the other cell.
    constexpr double Targets[][2] = {{0.5, 0.5}, {Inset, Inset}, {Far, Inset},  {Inset, Far}, {Far, Far},
                                     {0.5, Inset}, {0.5, Far},   {Inset, 0.5}, {Far, 0.5}};
  }

  // mPocket is computed from mInside, which works because mInside is declared before mPocket and
  // members are initialised in declaration order.
  LevelShape::LevelShape(const TextLevel& level)
    : mLevel(level), mWidth(level.Width()), mHeight(level.Height()), mInside(LevelCheck::InsideCells(level)),
      mPocket(LevelCheck::PocketCells(level, mInside))
  {
    for (int y = 0; y < mHeight; ++y)
      for (int x = 0; x < mWidth; ++x)
      {
        if (IsInside({x, y}))
          mInsideCells.push_back({x, y});
        if (IsPocket({x, y}))
          mPocketCells.push_back({x, y});
      }

    // A cell is open when some 2x2 square having it as one of its four corners lies wholly inside.
    // The offsets try the square to its lower right, lower left, upper right and upper left. A
    // one-wide corridor cell has no such square, so it stays closed and joins no room.
    std::vector<bool> open(mInside.size(), false);
    for (const LevelCell& cell : mInsideCells)
      for (const auto& [ox, oy] : {std::pair{0, 0}, {-1, 0}, {0, -1}, {-1, -1}})
      {
        const int x = cell.x + ox;
        const int y = cell.y + oy;
        if (IsInside({x, y}) && IsInside({x + 1, y}) && IsInside({x, y + 1}) && IsInside({x + 1, y + 1}))
        {
          open[static_cast<std::size_t>(cell.x + cell.y * mWidth)] = true;
          break;
        }
      }
    // Flood fill over open cells through the four edge steps. A cell is cleared when it is pushed,
    // so it enters exactly one room once. Rooms come out in the reading order of their first cells
    // because mInsideCells is in reading order.
    for (const LevelCell& first : mInsideCells)
    {
      if (!open[static_cast<std::size_t>(first.x + first.y * mWidth)])
        continue;
      std::vector<LevelCell> room;
      std::vector<LevelCell> todo{first};
      open[static_cast<std::size_t>(first.x + first.y * mWidth)] = false;
      while (!todo.empty())
      {
        const LevelCell cell = todo.back();
        todo.pop_back();
        room.push_back(cell);
        for (const Rules::Direction side : Rules::kClockwise)
        {
          const Rules::Step step = Rules::StepOf(side);
          const LevelCell next{cell.x + step.dx, cell.y + step.dy};
          if (IsInside(next) && open[static_cast<std::size_t>(next.x + next.y * mWidth)])
          {
            open[static_cast<std::size_t>(next.x + next.y * mWidth)] = false;
            todo.push_back(next);
          }
        }
      }
      // The stack visits cells in fill order, not reading order, hence the sort.
      std::sort(room.begin(), room.end());
      mRooms.push_back(std::move(room));
    }
  }

  bool LevelShape::IsInside(const LevelCell& cell) const
  {
    if (cell.x < 0 || cell.y < 0 || cell.x >= mWidth || cell.y >= mHeight)
      return false;
    return mInside[static_cast<std::size_t>(cell.x + cell.y * mWidth)];
  }

  bool LevelShape::IsPocket(const LevelCell& cell) const
  {
    if (cell.x < 0 || cell.y < 0 || cell.x >= mWidth || cell.y >= mHeight)
      return false;
    return mPocket[static_cast<std::size_t>(cell.x + cell.y * mWidth)];
  }

  bool LevelShape::IsWall(const LevelCell& cell) const
  {
    return mLevel.CharAt(cell.x, cell.y) == '#';
  }

  std::vector<LevelRect> LevelShape::Rectangles(const std::vector<LevelCell>& cells, int width, int height)
  {
    std::vector<bool> left(static_cast<std::size_t>(width * height), false);
    std::vector<LevelCell> remaining = cells;
    std::sort(remaining.begin(), remaining.end());
    for (const LevelCell& cell : remaining)
      left[static_cast<std::size_t>(cell.x + cell.y * width)] = true;
    // Only the far edges are bounds-checked: every cell passed in must have 0 <= x < width and 0
    // <= y < height.
    auto isLeft = [&](int x, int y) {
      return x < width && y < height && left[static_cast<std::size_t>(x + y * width)];
    };

    // The run of cells still left from each cell rightwards, renewed after each rectangle.
    std::vector<int> runRight(left.size(), 0);
    // Runs are built from right to left as 1 plus the run of the next cell. Example: left cells at
    // x = 2, 3, 4 of a row give runs 3, 2, 1, and 0 elsewhere.
    auto renewRuns = [&](int fromY, int toY) {
      for (int y = fromY; y < toY; ++y)
        for (int x = width - 1; x >= 0; --x)
          runRight[static_cast<std::size_t>(x + y * width)] =
            isLeft(x, y) ? 1 + (x + 1 < width ? runRight[static_cast<std::size_t>(x + 1 + y * width)] : 0) : 0;
    };
    // Rows below the last one give a run of 0, so the downward scan stops at the bottom edge.
    auto runAt = [&](int x, int y) { return y < height ? runRight[static_cast<std::size_t>(x + y * width)] : 0; };

    renewRuns(0, height);
    std::vector<LevelRect> result;
    while (!remaining.empty())
    {
      int bestArea = -1;
      LevelRect best;
      for (const LevelCell& cell : remaining)
      {
        // The widest run to the right, then downwards while the run stays full.
        int w = runAt(cell.x, cell.y);
        // Each remaining cell is tried as a top-left corner. The rectangle grows one row at a
        // time, and its width narrows to the shortest run met so far, so every height is scored.
        // Example: runs of 3 and then 2 give areas 3 and 4, so a 2x2 rectangle is taken.
        for (int h = 0; w > 0; ++h)
        {
          const int run = std::min(w, runAt(cell.x, cell.y + h));
          if (run == 0)
            break;
          w = run;
          // Strict > keeps the first rectangle found on a tie. Since remaining is sorted, this is
          // the one whose top-left corner comes earliest in reading order.
          if (w * (h + 1) > bestArea)
          {
            bestArea = w * (h + 1);
            best = {cell.x, cell.y, cell.x + w, cell.y + h + 1};
          }
        }
      }
      result.push_back(best);
      for (int y = best.startY; y < best.endY; ++y)
        for (int x = best.startX; x < best.endX; ++x)
          left[static_cast<std::size_t>(x + y * width)] = false;
      // Only the taken rectangle's rows lost cells, so only their runs are rebuilt.
      renewRuns(best.startY, best.endY);
      std::erase_if(remaining, [&](const LevelCell& cell) { return best.Contains(cell); });
    }
    return result;
  }

  bool LevelShape::CanSee(const LevelCell& from, const LevelCell& other) const
  {
    const double cx = from.x + 0.5;
    const double cy = from.y + 0.5;
    // Returns at the first clear ray, so the centre target is tried first and the corners and edge
    // middles after it.
    for (const auto& [tx, ty] : Targets)
      if (RayIsClear(cx, cy, other.x + tx, other.y + ty))
        return true;
    return false;
  }

  // Walks the grid cells that the segment a-b crosses; false when one of them is not inside.
  bool LevelShape::RayIsClear(double ax, double ay, double bx, double by) const
  {
    // Grid traversal along the segment a-b parametrised by t from 0 to 1. deltaX and deltaY are
    // the t needed to cross one cell in each axis. maxX and maxY are the t at the next vertical
    // and horizontal grid line, and are infinite when the segment never crosses one.
    constexpr double Infinity = std::numeric_limits<double>::infinity();
    auto blocked = [this](int x, int y) {
      // Cells off the grid do not block; only grid cells outside the inside do.
      return x >= 0 && y >= 0 && x < mWidth && y < mHeight && !mInside[static_cast<std::size_t>(x + y * mWidth)];
    };
    int x = static_cast<int>(std::floor(ax));
    int y = static_cast<int>(std::floor(ay));
    const int endX = static_cast<int>(std::floor(bx));
    const int endY = static_cast<int>(std::floor(by));
    const double dx = bx - ax;
    const double dy = by - ay;
    const int stepX = dx > 0 ? 1 : -1;
    const int stepY = dy > 0 ? 1 : -1;
    const double deltaX = dx != 0.0 ? std::abs(1.0 / dx) : Infinity;
    const double deltaY = dy != 0.0 ? std::abs(1.0 / dy) : Infinity;
    double maxX = dx != 0.0 ? ((dx > 0 ? (static_cast<double>(x + 1) - ax) : (ax - static_cast<double>(x))) * deltaX)
                            : Infinity;
    double maxY = dy != 0.0 ? ((dy > 0 ? (static_cast<double>(y + 1) - ay) : (ay - static_cast<double>(y))) * deltaY)
                            : Infinity;
    while (x != endX || y != endY)
    {
      if (blocked(x, y))
        return false;
      // On a tie, where the ray passes through a grid corner, the step is taken in y.
      if (maxX < maxY)
      {
        // A crossing beyond t = 1 lies past b, so the walk stops on the current cell instead of
        // stepping on toward the end cell.
        if (maxX > 1.0)
          break;
        maxX += deltaX;
        x += stepX;
      }
      else
      {
        if (maxY > 1.0)
          break;
        maxY += deltaY;
        y += stepY;
      }
    }
    // The last cell reached is also tested, so a target cell that is not inside is never seen.
    return !blocked(x, y);
  }
}
