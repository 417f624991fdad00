// Speed of the planners behind "walk where you point" and "push this block there": the way
// to the farthest cell and the push of one block to its farthest target, on the largest
// shipped level, a 100 x 100 maze with 40 blocks and a walled 256 x 256 room (generated as
// in bench_levels, the maze with loops added). Needs nothing but the rules library.
#include "BenchTable.h"

#include "world/level/LevelText.h"
#include "world/rules/Board.h"
#include "world/rules/Position.h"
#include "world/rules/PushPlanner.h"
#include "world/rules/WalkPlanner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Vellmarch;
using namespace Vellmarch::Rules;

namespace
{
  using Clock = std::chrono::steady_clock;

  // The median of several runs, in milliseconds.
  double MedianMilliseconds(int runs, const std::function<void()>& run)
  {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
    {
      const auto start = Clock::now();
      run();
      times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
  }

  // A walled room with the player in a corner and blocks and goals spread over it.
  std::string Room(int size)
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
  // In a maze without loops hardly a block can be pushed, so one wall in openEvery between
  // two of its rooms is opened afterwards: blocks can then be walked round and pushed far.
  std::string Maze(int size, int blocks, int openEvery)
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
    for (int y = 1; y < 2 * cells; ++y)
      for (int x = 1 + y % 2; x < 2 * cells; x += 2)
        if (at(x, y) == '#' && random() % static_cast<unsigned>(openEvery) == 0)
          at(x, y) = ' ';
    at(1, 1) = '@';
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

  TextLevel Parsed(const std::string& text)
  {
    const LevelTextFile file = LevelText::Parse(text, "bench.txt");
    if (file.levels.size() != 1)
      throw std::runtime_error("the generated level was refused: " + file.messages.at(0));
    return file.levels[0];
  }

  // The shipped level with the most cells.
  TextLevel LargestShipped(std::string& name)
  {
    TextLevel largest;
    for (const auto& entry : std::filesystem::directory_iterator("tools/levels"))
    {
      if (entry.path().extension() != ".txt")
        continue;
      const TextLevel level = LevelText::LoadSingle(entry.path().string());
      if (level.Width() * level.Height() > largest.Width() * largest.Height())
      {
        largest = level;
        name = level.title;
      }
    }
    return largest;
  }

  struct Goals
  {
    double walk;
    double push;
  };

  void Measure(const std::string& name, const TextLevel& level, Goals goals, int runs)
  {
    const Board board(level);
    const Position position(board);

    // The way to the farthest cell, the search from the player included.
    WalkPlanner walk(board);
    walk.Start(position, level.facing);
    const int farthest = walk.ReachableCells().back();
    int steps = 0;
    const double walkTime = MedianMilliseconds(runs, [&] {
      walk.Start(position, level.facing);
      steps = walk.WayTo(farthest).plan.moves;
    });
    Bench::Row("paths", name + ": way to the farthest cell (" + std::to_string(steps) + " steps)",
               Bench::Format("%.3f ms", walkTime), Bench::Format("< %g ms", goals.walk), walkTime < goals.walk);

    // The block and target of the most pushes, found by a search of every target.
    PushPlanner planner(board);
    int block = -1;
    int target = -1;
    std::pair<int, int> most{-1, -1}; // pushes and moves
    for (int candidate : board.GetBlocks())
    {
      planner.Start(position, level.facing, candidate);
      planner.Run();
      for (int cell : planner.Targets())
        if (std::pair{planner.PushesTo(cell), planner.MovesTo(cell)} > most)
        {
          most = {planner.PushesTo(cell), planner.MovesTo(cell)};
          block = candidate;
          target = cell;
        }
    }
    if (block < 0)
      throw std::runtime_error(name + ": no block can be pushed");
    int pushes = 0;
    int moves = 0;
    const double everyTarget = MedianMilliseconds(runs, [&] {
      planner.Start(position, level.facing, block);
      planner.Run();
    });
    const std::size_t targets = planner.Targets().size();
    const double pushTime = MedianMilliseconds(runs, [&] {
      planner.Start(position, level.facing, block, target);
      planner.Run();
      const std::optional<ActionPlan> plan = planner.PlanTo(target);
      pushes = plan ? plan->pushes : -1;
      moves = plan ? plan->moves : -1;
    });
    Bench::Row("paths",
               name + ": push to the farthest target (" + std::to_string(pushes) + " pushes, " +
                   std::to_string(moves) + " moves)",
               Bench::Format("%.3f ms", pushTime), Bench::Format("< %g ms", goals.push), pushTime < goals.push);
    Bench::Row("paths", name + ": every target of the block (" + std::to_string(targets) + " cells)",
               Bench::Format("%.3f ms", everyTarget));
  }
}

int main()
{
  try
  {
    std::filesystem::current_path(VELLMARCH_SOURCE_DIR);
    std::string shippedName;
    const TextLevel shipped = LargestShipped(shippedName);
    Measure(shippedName, shipped, {1.0, 5.0}, 50);
    Measure("maze 100 x 100 with loops, 40 blocks", Parsed(Maze(100, 40, 4)), {2.0, 20.0}, 20);
    Measure("room 256 x 256", Parsed(Room(256)), {5.0, 100.0}, 7);
    return 0;
  }
  catch (const std::exception& error)
  {
    std::printf("bench_paths failed: %s\n", error.what());
    return 1;
  }
}
