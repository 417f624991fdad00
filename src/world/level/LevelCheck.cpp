// Checking that a level can be played.
#include "world/level/LevelCheck.h"

#include <cstdio>

namespace Vellmarch::LevelCheck
{
  namespace
  {
    const std::string GridChars = "# $.@*+";

    std::string Describe(char c)
    {
      const unsigned char u = static_cast<unsigned char>(c);
      if (u > 32 && u < 127)
        return std::string("'") + c + "'";
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", u);
      return hex;
    }

    // Characters are checked before width, so an unknown character is reported first. A too-tall
    // level points at the line of its first extra row.
    void CheckGrid(const TextLevel& level)
    {
      for (std::size_t y = 0; y < level.rows.size(); ++y)
      {
        const std::string& row = level.rows[y];
        const int line = level.firstLine + static_cast<int>(y);
        for (std::size_t x = 0; x < row.size(); ++x)
          if (GridChars.find(row[x]) == std::string::npos)
            throw LevelProblem{"unknown character " + Describe(row[x]) + " in column " + std::to_string(x + 1), line};
        if (row.size() > static_cast<std::size_t>(TextLevel::MaxSide))
          throw LevelProblem{"wider than " + std::to_string(TextLevel::MaxSide) + " cells", line};
      }
      if (level.rows.size() > static_cast<std::size_t>(TextLevel::MaxSide))
        throw LevelProblem{"taller than " + std::to_string(TextLevel::MaxSide) + " cells",
                           level.firstLine + TextLevel::MaxSide};
    }

    void CheckPieces(const TextLevel& level)
    {
      const auto players = level.CellsOf("@+");
      if (players.empty())
        throw LevelProblem{"no player", level.firstLine};
      // players[1][1] is the row of the second player in reading order.
      if (players.size() > 1)
        throw LevelProblem{"more than one player", level.firstLine + players[1][1]};
      // '*' counts as goal and block, '+' as goal.
      const std::size_t goals = level.CellsOf(".+*").size();
      const std::size_t blocks = level.CellsOf("$*").size();
      if (goals == 0)
        throw LevelProblem{"no goal", level.firstLine};
      if (blocks < goals)
        throw LevelProblem{"fewer blocks (" + std::to_string(blocks) + ") than goals (" + std::to_string(goals) + ")",
                           level.firstLine};
    }

    // Reads the lights straight from the level, with each light's own line for the message.
    void CheckLights(const TextLevel& level, const std::vector<bool>& inside)
    {
      const int width = level.Width();
      std::vector<bool> taken(inside.size(), false);
      for (const LevelLight& light : level.lights)
      {
        const std::string where = std::to_string(light.x) + "," + std::to_string(light.y);
        // Bounds come first, so inside is indexed only within the grid.
        if (light.x < 0 || light.y < 0 || light.x >= width || light.y >= level.Height() ||
            !inside[static_cast<std::size_t>(light.x + light.y * width)])
          throw LevelProblem{"the Light at " + where + " is not inside the level", light.line};
        const std::size_t index = static_cast<std::size_t>(light.x + light.y * width);
        if (taken[index])
          throw LevelProblem{"two Lights at " + where, light.line};
        taken[index] = true;
      }
    }

    // Marks every cell joined to the seeds through cells that are no wall (grid of
    // Width() x Height() flags); a step from a cell into the nothing beyond the grid or a
    // row's end is handed to offGrid with that cell.
    template <typename OffGrid>
    void Flood(const TextLevel& level, std::vector<bool>& marked, std::vector<std::array<int, 2>> todo,
               const OffGrid& offGrid)
    {
      const int width = level.Width();
      while (!todo.empty())
      {
        const auto [x, y] = todo.back();
        todo.pop_back();
        // The order of Rules::kClockwise and the stack decide which open cell InsideCells reports
        // first.
        for (Rules::Direction direction : Rules::kClockwise)
        {
          const Rules::Step step = Rules::StepOf(direction);
          const int nx = x + step.dx;
          const int ny = y + step.dy;
          const char c = level.CharAt(nx, ny);
          // offGrid may return, as PocketCells' callback does, and the fill then goes on with the
          // other neighbours.
          if (c == '\0')
            offGrid(x, y);
          else if (c != '#' && !marked[static_cast<std::size_t>(nx + ny * width)])
          {
            marked[static_cast<std::size_t>(nx + ny * width)] = true;
            todo.push_back({nx, ny});
          }
        }
      }
    }
  }

  // InsideCells calls Player, so CheckPieces must pass before it runs.
  void Check(const TextLevel& level)
  {
    CheckGrid(level);
    CheckPieces(level);
    CheckLights(level, InsideCells(level));
  }

  std::vector<bool> InsideCells(const TextLevel& level)
  {
    const int width = level.Width();
    std::vector<bool> inside(static_cast<std::size_t>(width * level.Height()), false);
    auto index = [width](int x, int y) { return static_cast<std::size_t>(x + y * width); };
    const auto [startX, startY] = level.Player();
    inside[index(startX, startY)] = true;
    // The first open step throws out of Flood, naming the cell it was stepped from.
    Flood(level, inside, {{startX, startY}}, [&level](int x, int y) {
      throw LevelProblem{"the outer wall is open next to cell " + std::to_string(x) + "," + std::to_string(y),
                         level.firstLine + y};
    });
    // An unplaced block or an empty goal must be within reach; a placed block may rest in a
    // sealed pocket, as scenery, but not out in the open.
    const std::vector<bool> pockets = PocketCells(level, inside);
    // '$' or '.' outside the flood always fails. '*' outside fails unless it lies in a pocket, so
    // a sealed block on a goal passes while one beside the open edge does not.
    for (const auto& [x, y] : level.CellsOf("$.*"))
      if (!inside[index(x, y)] && (level.CharAt(x, y) != '*' || !pockets[index(x, y)]))
        throw LevelProblem{"the block or goal at cell " + std::to_string(x) + "," + std::to_string(y) +
                             " is out of the player's reach",
                           level.firstLine + y};
    return inside;
  }

  std::vector<bool> PocketCells(const TextLevel& level, const std::vector<bool>& inside)
  {
    const int width = level.Width();
    const int height = level.Height();
    auto index = [width](int x, int y) { return static_cast<std::size_t>(x + y * width); };
    // Everything joined to the grid's edge or to the nothing beyond a short row lies outside.
    std::vector<bool> outside(inside.size(), false);
    std::vector<std::array<int, 2>> todo;
    // Seeds are every '\0' cell within the grid's box, which lies past the end of a short row, and
    // every non-wall cell on the border.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
      {
        const char c = level.CharAt(x, y);
        const bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
        if (c == '\0' || (edge && c != '#'))
        {
          outside[index(x, y)] = true;
          todo.push_back({x, y});
        }
      }
    // Cells reaching nothing are already outside, so the callback ignores them.
    Flood(level, outside, todo, [](int, int) {});
    std::vector<bool> pockets(inside.size(), false);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        pockets[index(x, y)] = level.CharAt(x, y) != '#' && !outside[index(x, y)] && !inside[index(x, y)];
    return pockets;
  }
}
