// Speed of the planners behind "walk where you point" and "push this block there": the way
// to the farthest cell and the push of one block to its farthest target, on the largest
// shipped level, a 100 x 100 maze with 40 blocks and a walled 256 x 256 room (generated as
// in bench_levels, the maze with loops added). Needs nothing but the rules library.
#include "BenchTable.h"
#include "GeneratedLevels.h"

#include "world/level/LevelText.h"
#include "world/rules/Board.h"
#include "world/rules/Position.h"
#include "world/rules/PushPlanner.h"
#include "world/play/PushSearch.h"
#include "world/rules/WalkPlanner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Vellmarch;
using namespace Vellmarch::Rules;
using namespace Vellmarch::BenchSupport;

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

    // The part of a push-to search the game runs within a frame before a worker takes over;
    // a large board leaves all of it to the worker.
    const double slice = MedianMilliseconds(runs, [&] {
      planner.Start(position, level.facing, block);
      planner.Advance(PushSearch::FirstSlice);
    });
    const bool atOnce = PushSearch::StartsAtOnce(board);
    Bench::Row("paths",
               name + ": start and first slice of the push search (" + std::to_string(PushSearch::FirstSlice) +
                   " states)" + (atOnce ? "" : ", on the worker"),
               Bench::Format("%.3f ms", slice), atOnce ? "< 2 ms" : "", !atOnce || slice < 2.0);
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
