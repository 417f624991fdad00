// Rooms from pieces.
#include "RoomBuilder.h"

#include <array>

namespace Vellmarch::LevelGen
{
  namespace
  {
    using Piece = std::array<std::string, 3>;

    // Our pieces; each is used in all eight turnings and mirrorings. The open piece is listed
    // twice so that rooms are not all pillars.
    const std::array<Piece, 12> kPieces = {{
        {"   ", "   ", "   "},
        {"   ", "   ", "   "},
        {"#  ", "   ", "   "},
        {"## ", "   ", "   "},
        {"#  ", "#  ", "   "},
        {"   ", " # ", "   "},
        {"## ", "#  ", "   "},
        {"###", "   ", "   "},
        {"   ", "## ", "   "},
        {"# #", "   ", "   "},
        {"#  ", "   ", "  #"},
        {"###", "#  ", "#  "},
    }};

    // A quarter turn: the top-left cell moves to the top-right, and four turns give back the
    // piece.
    Piece Turned(const Piece& piece)
    {
      Piece turned = piece;
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
          turned[y][x] = piece[2 - x][y];
      return turned;
    }

    // Swapping the outer columns mirrors the piece left to right; with zero to three turns this
    // gives the eight orientations.
    Piece Mirrored(Piece piece)
    {
      for (std::string& row : piece)
        std::swap(row[0], row[2]);
      return piece;
    }

    // Starts as all wall. With the one-cell border that BuildRoom leaves unset, the outermost ring
    // stays wall.
    class Grid
    {
    public:
      Grid(int width, int height) : mWidth(width), mHeight(height), mCells(height, std::string(width, '#')) {}

      // Cells outside the grid count as wall, so WallsAround needs no bounds checks of its own.
      bool IsFloor(int x, int y) const
      {
        return x >= 0 && y >= 0 && x < mWidth && y < mHeight && mCells[y][x] == ' ';
      }
      void Set(int x, int y, char cell) { mCells[y][x] = cell; }
      int Width() const { return mWidth; }
      int Height() const { return mHeight; }
      const std::vector<std::string>& Rows() const { return mCells; }

      int WallsAround(int x, int y) const
      {
        return !IsFloor(x + 1, y) + !IsFloor(x - 1, y) + !IsFloor(x, y + 1) + !IsFloor(x, y - 1);
      }

      int FloorCount() const
      {
        int count = 0;
        for (const std::string& row : mCells)
          for (char cell : row)
            count += cell == ' ';
        return count;
      }

    private:
      int mWidth;
      int mHeight;
      std::vector<std::string> mCells;
    };

    // Walls in every floor cell with three walls round it, until none is left.
    void FillDeadEnds(Grid& grid)
    {
      // Passes repeat because filling the tip of a corridor leaves the next cell with three walls;
      // a corridor is closed one cell per pass from its tip inward.
      for (bool changed = true; changed;)
      {
        changed = false;
        for (int y = 0; y < grid.Height(); ++y)
          for (int x = 0; x < grid.Width(); ++x)
            if (grid.IsFloor(x, y) && grid.WallsAround(x, y) >= 3)
            {
              grid.Set(x, y, '#');
              changed = true;
            }
      }
    }

    // Keeps the largest connected floor and walls in the rest.
    void KeepLargestFloor(Grid& grid)
    {
      // Each cell holds -1 for wall or unvisited, otherwise the id of its region; sizes is indexed
      // by that id.
      std::vector<int> label(static_cast<size_t>(grid.Width() * grid.Height()), -1);
      std::vector<int> sizes;
      for (int start = 0; start < grid.Width() * grid.Height(); ++start)
      {
        if (label[start] >= 0 || !grid.IsFloor(start % grid.Width(), start / grid.Width()))
          continue;
        const int id = static_cast<int>(sizes.size());
        sizes.push_back(0);
        std::vector<int> open = {start};
        label[start] = id;
        while (!open.empty())
        {
          const int cell = open.back();
          open.pop_back();
          ++sizes[id];
          const int x = cell % grid.Width();
          const int y = cell / grid.Width();
          const std::array<std::array<int, 2>, 4> steps = {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
          for (const auto& step : steps)
          {
            const int nx = x + step[0];
            const int ny = y + step[1];
            // next may lie outside the grid, but IsFloor is checked first, so label is read only
            // for cells inside it.
            const int next = nx + ny * grid.Width();
            if (grid.IsFloor(nx, ny) && label[next] < 0)
            {
              label[next] = id;
              open.push_back(next);
            }
          }
        }
      }
      // On equal sizes the lower id wins, which is the region whose first cell comes first in row
      // order. With no floor at all, nothing is walled in.
      int largest = 0;
      for (int id = 1; id < static_cast<int>(sizes.size()); ++id)
        if (sizes[id] > sizes[largest])
          largest = id;
      for (int cell = 0; cell < grid.Width() * grid.Height(); ++cell)
        if (label[cell] >= 0 && label[cell] != largest)
          grid.Set(cell % grid.Width(), cell / grid.Width(), '#');
    }

    // Looks for any width by height block made only of floor.
    bool HasOpenHall(const Grid& grid, int width, int height)
    {
      for (int y = 0; y + height <= grid.Height(); ++y)
        for (int x = 0; x + width <= grid.Width(); ++x)
        {
          bool open = true;
          for (int dy = 0; dy < height && open; ++dy)
            for (int dx = 0; dx < width && open; ++dx)
              open = grid.IsFloor(x + dx, y + dy);
          if (open)
            return true;
        }
      return false;
    }
  }

  std::optional<std::vector<std::string>> BuildRoom(const RoomShape& shape, Random& random)
  {
    // Each piece covers three by three cells, plus a border cell on every side.
    Grid grid(shape.pieceColumns * 3 + 2, shape.pieceRows * 3 + 2);
    for (int row = 0; row < shape.pieceRows; ++row)
      for (int column = 0; column < shape.pieceColumns; ++column)
      {
        Piece piece = kPieces[random.Below(static_cast<int>(kPieces.size()))];
        // A solid piece stays solid under every turn and mirror.
        if (random.Below(100) < shape.solidPercent)
          piece = {"###", "###", "###"};
        for (int turns = random.Below(4); turns > 0; --turns)
          piece = Turned(piece);
        if (random.Below(2) == 1)
          piece = Mirrored(piece);
        for (int y = 0; y < 3; ++y)
          for (int x = 0; x < 3; ++x)
            grid.Set(1 + column * 3 + x, 1 + row * 3 + y, piece[y][x]);
      }
    // Filling a cell with at most one floor neighbour never splits the floor, so the room stays
    // connected after the dead ends are filled.
    KeepLargestFloor(grid);
    FillDeadEnds(grid);
    const int floor = grid.FloorCount();
    // Rooms with too little or too much floor, or with a four by three open hall in either
    // direction, give nothing, and the caller draws again.
    if (floor < shape.minFloor || floor > shape.maxFloor || HasOpenHall(grid, 4, 3) || HasOpenHall(grid, 3, 4))
      return std::nullopt;
    return grid.Rows();
  }
}
