// From seed to level text.
#include "Generator.h"

#include "world/level/LevelText.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <stdexcept>

namespace Vellmarch::LevelGen
{
  namespace
  {
    using Grid = std::vector<std::string>;

    constexpr int kDrawsPerTry = 2000;

    std::vector<std::array<int, 2>> FloorCells(const Grid& rows)
    {
      std::vector<std::array<int, 2>> cells;
      for (int y = 0; y < static_cast<int>(rows.size()); ++y)
        for (int x = 0; x < static_cast<int>(rows[y].size()); ++x)
          if (rows[y][x] == ' ')
            cells.push_back({x, y});
      return cells;
    }

    // Half the rooms get their goals in one grown cluster (a store room the blocks travel
    // to), the other half scattered; always a cluster when asked for, as the walks go far
    // only from one.
    void PlaceGoals(Grid& rows, int count, bool alwaysCluster, Random& random)
    {
      std::vector<std::array<int, 2>> floor = FloorCells(rows);
      if (!alwaysCluster && random.Below(2) == 0)
      {
        for (int placed = 0; placed < count; ++placed)
        {
          const int pick = random.Below(static_cast<int>(floor.size()));
          rows[floor[pick][1]][floor[pick][0]] = '.';
          floor.erase(floor.begin() + pick);
        }
        return;
      }
      // The cluster grows from the westmost floor, so that in a long room the blocks travel far.
      const auto westmost = std::min_element(floor.begin(), floor.end(),
                                             [](const auto& one, const auto& other) { return one[0] < other[0]; });
      std::vector<std::array<int, 2>> frontier = {*westmost};
      for (int placed = 0; placed < count && !frontier.empty();)
      {
        const int pick = random.Below(static_cast<int>(frontier.size()));
        const auto [x, y] = frontier[pick];
        frontier.erase(frontier.begin() + pick);
        if (rows[y][x] != ' ')
          continue;
        rows[y][x] = '.';
        ++placed;
        const std::array<std::array<int, 2>, 4> around = {{{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}}};
        for (const auto& cell : around)
          if (rows[cell[1]][cell[0]] == ' ')
            frontier.push_back(cell);
      }
    }

    Rules::Board BoardOf(const Grid& rows)
    {
      std::string text;
      for (const std::string& row : rows)
        text += row + "\n";
      const LevelTextFile file = LevelText::Parse(text, "generated");
      if (file.levels.size() != 1)
        throw std::logic_error("the generator made a level the reader refuses: " +
                               (file.messages.empty() ? std::string("no level") : file.messages.front()));
      return Rules::Board(file.levels.front());
    }

    // The search's own board: a block on each goal and the player on some free cell.
    Rules::Board SearchBoard(Grid rows)
    {
      for (std::string& row : rows)
        std::replace(row.begin(), row.end(), '.', '*');
      for (std::string& row : rows)
      {
        const size_t free = row.find(' ');
        if (free != std::string::npos)
        {
          row[free] = '@';
          break;
        }
      }
      return BoardOf(rows);
    }

    // Walls that touch no floor, even at a corner, are left out at the ends of each row;
    // returns how many columns were dropped from the west and rows from the top.
    std::array<int, 2> TrimOutside(Grid& rows)
    {
      const int height = static_cast<int>(rows.size());
      auto touchesFloor = [&](int x, int y)
      {
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
          {
            const int nx = x + dx;
            const int ny = y + dy;
            if (ny >= 0 && ny < height && nx >= 0 && nx < static_cast<int>(rows[ny].size()) && rows[ny][nx] != '#')
              return true;
          }
        return false;
      };
      Grid trimmed = rows;
      for (int y = 0; y < height; ++y)
      {
        int first = 0;
        int last = static_cast<int>(rows[y].size()) - 1;
        while (first <= last && !touchesFloor(first, y))
          ++first;
        while (last >= first && !touchesFloor(last, y))
          --last;
        trimmed[y] = std::string(first, ' ') + rows[y].substr(first, last - first + 1);
      }
      while (!trimmed.empty() && trimmed.back().find('#') == std::string::npos)
        trimmed.pop_back();
      int dropped = 0;
      for (; !trimmed.empty() && trimmed.front().find('#') == std::string::npos; ++dropped)
        trimmed.erase(trimmed.begin());
      size_t margin = std::string::npos;
      for (const std::string& row : trimmed)
        margin = std::min(margin, row.find('#'));
      for (std::string& row : trimmed)
        row.erase(0, margin);
      rows = trimmed;
      return {static_cast<int>(margin), dropped};
    }

    // Lights spread over the empty floor: each on the cell farthest from the player and the
    // lights already placed.
    std::vector<std::array<int, 2>> SpreadLights(const Grid& rows, int count)
    {
      std::vector<std::array<int, 2>> taken;
      for (int y = 0; y < static_cast<int>(rows.size()); ++y)
        for (int x = 0; x < static_cast<int>(rows[y].size()); ++x)
          if (rows[y][x] == '@' || rows[y][x] == '+')
            taken.push_back({x, y});
      std::vector<std::array<int, 2>> lights;
      const std::vector<std::array<int, 2>> floor = FloorCells(rows);
      for (int placed = 0; placed < count && !floor.empty(); ++placed)
      {
        std::array<int, 2> best = floor.front();
        int bestDistance = -1;
        for (const auto& cell : floor)
        {
          int nearest = 1 << 20;
          for (const auto& other : taken)
            nearest = std::min(nearest, std::abs(cell[0] - other[0]) + std::abs(cell[1] - other[1]));
          if (nearest > bestDistance)
          {
            bestDistance = nearest;
            best = cell;
          }
        }
        taken.push_back(best);
        lights.push_back(best);
      }
      return lights;
    }

    std::string LevelFile(Grid rows, const Rules::Board& board, const PullStart& start,
                          const GeneratorSettings& settings)
    {
      for (int block : start.blocks)
        rows[board.RowOf(block)][board.ColumnOf(block)] = '$';
      char& player = rows[board.RowOf(start.player)][board.ColumnOf(start.player)];
      player = player == '.' ? '+' : '@';
      const std::vector<std::array<int, 2>> lights = SpreadLights(rows, settings.lights);
      const std::array<int, 2> dropped = TrimOutside(rows);

      std::string grid;
      for (const std::string& row : rows)
        grid += row + "\n";
      // The reader picks the way with the longest free view when no "Facing" line says.
      const Rules::Direction facing = LevelText::Parse(grid, "generated").levels.at(0).facing;
      std::string text = "Name: " + settings.name + "\nAuthor: Vellmarch team\nFacing: " +
                         std::string(Rules::NameOf(facing)) + "\n";
      for (const auto& light : lights)
        text += "Light: " + std::to_string(light[0] - dropped[0]) + "," + std::to_string(light[1] - dropped[1]) + "\n";
      return text + grid;
    }
  }

  std::optional<GeneratedLevel> Generate(uint64_t seed, const GeneratorSettings& settings)
  {
    Random random(seed);
    std::optional<GeneratedLevel> best;
    for (int attempt = 0; attempt < settings.tries; ++attempt)
    {
      // Most draws of pieces give a poor room; a try takes the first good one.
      std::optional<Grid> room;
      for (int draw = 0; draw < kDrawsPerTry && !room; ++draw)
        room = BuildRoom(settings.room, random);
      if (!room)
        continue;
      PlaceGoals(*room, settings.blocks, settings.walk.steps > 0, random);
      const Rules::Board board = SearchBoard(*room);
      PullSearchResult found;
      if (settings.walk.steps > 0)
        found.best = WalkFarthestStart(board, settings.walk, random);
      else
        found = FindFarthestStart(board, settings.maxPositions);
      if (!found.best || (best && found.best->pushes <= best->start.pushes))
        continue;
      best = GeneratedLevel{LevelFile(*room, board, *found.best, settings), *found.best, found.positions};
    }
    return best;
  }
}
