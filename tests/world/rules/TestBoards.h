// Boards for the rules' and the solver's tests: a grid read by the level reader, and small
// random rooms for comparing a search with a plain one.
#pragma once

#include "world/level/LevelText.h"
#include "world/rules/Board.h"

#include <algorithm>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Vellmarch::Test
{
  // The level the reader makes of the grid, if it takes it.
  inline std::optional<Rules::Board> PlayableBoard(const std::string& grid)
  {
    const LevelTextFile file = LevelText::Parse(grid, "test.txt");
    if (file.levels.size() != 1)
      return std::nullopt;
    return Rules::Board(file.levels.front());
  }

  inline Rules::Board BoardOf(const std::string& grid)
  {
    std::optional<Rules::Board> board = PlayableBoard(grid);
    if (!board)
      throw std::runtime_error("the reader refuses the grid:\n" + grid);
    return std::move(*board);
  }

  // A walled room with one cell in wallOneIn walled at random, a player, a block and a goal;
  // empty when too little floor is left.
  inline std::string RandomGrid(std::mt19937& random, int width, int height, unsigned wallOneIn)
  {
    std::vector<std::string> rows(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), '#'));
    std::vector<std::pair<int, int>> floor;
    for (int y = 1; y < height - 1; ++y)
      for (int x = 1; x < width - 1; ++x)
        if (random() % wallOneIn != 0)
        {
          rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = ' ';
          floor.emplace_back(x, y);
        }
    if (floor.size() < 3)
      return "";
    std::shuffle(floor.begin(), floor.end(), random);
    const char pieces[] = {'@', '$', '.'};
    for (std::size_t i = 0; i < 3; ++i)
      rows[static_cast<std::size_t>(floor[i].second)][static_cast<std::size_t>(floor[i].first)] = pieces[i];
    std::string grid;
    for (const std::string& row : rows)
      grid += row + "\n";
    return grid;
  }
}
