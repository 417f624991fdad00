// The large levels the benches measure, as level files write them: a walled room and a maze,
// the same every run.
#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace Vellmarch::BenchSupport
{
  // A walled room with the player in a corner and blocks and goals spread over it.
  inline std::string Room(int size)
  {
    std::vector<std::string> rows(static_cast<std::size_t>(size),
                                  "#" + std::string(static_cast<std::size_t>(size - 2), ' ') + "#");
    rows.front() = rows.back() = std::string(static_cast<std::size_t>(size), '#');
    rows[1][1] = '@';
    for (int block = 0; block < 16; ++block)
    {
      const int x = 8 + (block % 4) * (size / 5);
      const int y = 8 + (block / 4) * (size / 5);
      rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '$';
      rows[static_cast<std::size_t>(y + 2)][static_cast<std::size_t>(x)] = '.';
    }
    std::string text = "Title: Room\n";
    for (const std::string& row : rows)
      text += row + "\n";
    return text;
  }

  // A maze of one-cell corridors, carved from a fixed seed, with blocks and goals on its cells.
  // In a maze without loops hardly a block can be pushed, so with openEvery above 0 one wall
  // in openEvery between two of its rooms is opened afterwards: blocks can then be walked
  // round and pushed far.
  inline std::string Maze(int size, int blocks, int openEvery = 0)
  {
    const int cells = (size - 1) / 2;
    std::vector<std::string> rows(static_cast<std::size_t>(size), std::string(static_cast<std::size_t>(size), '#'));
    auto at = [&rows](int x, int y) -> char& { return rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]; };
    std::mt19937 random(22);
    std::vector<std::pair<int, int>> stack{{0, 0}};
    std::vector<bool> visited(static_cast<std::size_t>(cells * cells), false);
    visited[0] = true;
    at(1, 1) = ' ';
    while (!stack.empty())
    {
      const auto [cx, cy] = stack.back();
      std::vector<std::pair<int, int>> next;
      for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
        if (cx + dx >= 0 && cy + dy >= 0 && cx + dx < cells && cy + dy < cells &&
            !visited[static_cast<std::size_t>(cx + dx + (cy + dy) * cells)])
          next.push_back({cx + dx, cy + dy});
      if (next.empty())
      {
        stack.pop_back();
        continue;
      }
      const auto [nx, ny] = next[random() % next.size()];
      visited[static_cast<std::size_t>(nx + ny * cells)] = true;
      at(1 + cx + nx, 1 + cy + ny) = ' ';
      at(1 + 2 * nx, 1 + 2 * ny) = ' ';
      stack.push_back({nx, ny});
    }
    // The walls between two rooms: odd row and even column, or the other way round.
    if (openEvery > 0)
      for (int y = 1; y < 2 * cells; ++y)
        for (int x = 1 + y % 2; x < 2 * cells; x += 2)
          if (at(x, y) == '#' && random() % static_cast<unsigned>(openEvery) == 0)
            at(x, y) = ' ';
    at(1, 1) = '@';
    // Blocks and goals on the rooms of the maze (odd cells), in a fixed scattered order.
    int placed = 0;
    for (int step = 1; placed < 2 * blocks && step < cells * cells; ++step)
    {
      const int cell = (step * 37) % (cells * cells);
      char& symbol = at(1 + 2 * (cell % cells), 1 + 2 * (cell / cells));
      if (symbol != ' ')
        continue;
      symbol = placed % 2 == 0 ? '$' : '.';
      ++placed;
    }
    std::string text = "Title: Maze\n";
    for (const std::string& row : rows)
      text += row + "\n";
    return text;
  }
}
