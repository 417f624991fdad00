// The solver's rules and answers: level checks, replay of solutions, minimal pushes on small
// fixtures, and agreement with an exhaustive search on many small random levels.
#include "world/rules/Board.h"
#include "world/rules/Level.h"
#include "world/rules/LevelError.h"
#include "world/rules/Position.h"
#include "world/rules/Replay.h"
#include "world/solver/Solver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

using namespace Vellmarch::Rules;

namespace
{
  std::string WithHeader(const std::string& grid)
  {
    return "Name: Test\nAuthor: Vellmarch team\nFacing: North\n" + grid;
  }

  Board BoardOf(const std::string& grid)
  {
    return Board(ParseLevel(WithHeader(grid)));
  }

  std::string Fixture(const std::string& name)
  {
    return std::string(SOLVER_FIXTURE_DIR) + "/" + name;
  }

  TEST(LevelTest, ReadsHeaderLightsAndGrid)
  {
    const Level level =
        ParseLevel("Name: The Hall\nAuthor: Vellmarch team\nFacing: West\nLight: 2,1\nLight: 3,1,255,200,120\n"
                   "  #####\n  #@$.#\n  #####\n");
    EXPECT_EQ(level.name, "The Hall");
    EXPECT_EQ(level.author, "Vellmarch team");
    EXPECT_EQ(level.facing, Facing::West);
    ASSERT_EQ(level.lights.size(), 2u);
    EXPECT_FALSE(level.lights[0].color.has_value());
    EXPECT_EQ(level.lights[1].color, (std::array<int, 3>{255, 200, 120}));
    EXPECT_EQ(level.rows.size(), 3u);
    EXPECT_EQ(level.firstRowLine, 6);
  }

  TEST(LevelTest, AcceptsWindowsLineEndsAndAByteOrderMark)
  {
    const Level level =
        ParseLevel("\xEF\xBB\xBFName: Hall\r\nAuthor: Vellmarch team\r\nFacing: East\r\n#####\r\n#@$.#\r\n#####\r\n");
    EXPECT_EQ(level.name, "Hall");
    EXPECT_EQ(level.rows, (std::vector<std::string>{"#####", "#@$.#", "#####"}));
  }

  struct MalformedCase
  {
    const char* what;
    std::string text;
    const char* message;
  };

  TEST(LevelTest, RejectsMalformedLevels)
  {
    const std::string header = "Name: Test\nAuthor: Vellmarch team\nFacing: North\n";
    const std::vector<MalformedCase> cases = {
        {"no player", header + "#####\n#$. #\n#####\n", "exactly one player"},
        {"two players", header + "######\n#@$.@#\n######\n", "exactly one player (@ or +) but has 2"},
        {"no goal", header + "#####\n#@$ #\n#####\n", "no goal"},
        {"too few blocks", header + "######\n#@$..#\n######\n", "1 blocks for 2 goals"},
        {"gap in the side wall", header + "#####\n#@$.\n#####\n", "'@' at 1,1 lies outside the outer wall"},
        {"open at the bottom", header + "#####\n#@$.#\n# ###\n", "walk off the map at 1,3"},
        {"gap at the top", header + "## ##\n#@$.#\n#####\n", "walk off the map"},
        {"block outside the wall", header + "$#####\n #@$.#\n #####\n", "outside the outer wall"},
        {"unknown symbol", header + "#####\n#@$x#\n#####\n", "unexpected character 'x'"},
        {"no grid", header, "no grid"},
        {"missing name", "Author: Vellmarch team\nFacing: North\n#####\n#@$.#\n#####\n", "missing header \"Name\""},
        {"unknown header", header + "Colour: red\n#####\n#@$.#\n#####\n", "unknown header \"Colour\""},
        {"bad facing", "Name: T\nAuthor: A\nFacing: Up\n#####\n#@$.#\n#####\n", "Facing: expected"},
        {"light on a wall", header + "Light: 0,0\n#####\n#@$.#\n#####\n", "not a floor cell"},
        {"light outside", header + "Light: 9,1\n#####\n#@$.#\n#####\n", "outside the grid"},
        {"light colour", header + "Light: 1,1,300,0,0\n#####\n#@$.#\n#####\n", "0 to 255"},
    };
    for (const MalformedCase& c : cases)
    {
      SCOPED_TRACE(c.what);
      try
      {
        const Board board(ParseLevel(c.text));
        ADD_FAILURE() << "accepted";
      }
      catch (const LevelError& error)
      {
        EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
      }
    }
  }

  TEST(LevelTest, ReportsTheFileLineOfAGridError)
  {
    try
    {
      ParseLevel(WithHeader("#####\n#@$.#\n##?##\n"));
      FAIL() << "accepted";
    }
    catch (const LevelError& error)
    {
      EXPECT_EQ(error.GetLine(), 6);
    }
  }

  struct ReplayCase
  {
    const char* what;
    std::string grid;
    std::string moves;
    bool completed;
    const char* error; // empty when the moves are legal
  };

  TEST(ReplayTest, FollowsTheGameRules)
  {
    const std::string corridor = "#######\n#@ $ .#\n#######\n";
    const std::string star = "######\n#@*  #\n#    #\n######\n";
    const std::vector<ReplayCase> cases = {
        {"push home", corridor, "rRR", true, ""},
        {"one push short", corridor, "rR", false, ""},
        {"whitespace ignored", corridor, " r R\nR ", true, ""},
        {"walk into a wall", corridor, "u", false, "walks into a wall"},
        {"step into a block", corridor, "rr", false, "walks into a block"},
        {"push nothing", corridor, "R", false, "no block to push"},
        {"letters after completion", "######\n#@ $.#\n######\n", "rRR", true, "already complete"},
        {"push into a wall", "######\n#.@ $#\n######\n", "rR", false, "cannot move"},
        {"block behind block", "#######\n#@$$..#\n#######\n", "R", false, "cannot move"},
        {"unknown letter", corridor, "x", false, "not one of"},
        {"block starting on a goal does not count", star, "", false, ""},
        {"pushed off stays uncounted", star, "R", false, ""},
        {"pushed off and back counts", star, "RdrruL", true, ""},
        {"another block on a starting goal", "#######\n#@*  .#\n# $   #\n#     #\n#######\n", "RRRddllU", true, ""},
        {"surplus block", "#######\n#@ $.$#\n#  $  #\n#######\n", "rR", true, ""},
    };
    for (const ReplayCase& c : cases)
    {
      SCOPED_TRACE(c.what);
      const ReplayResult result = Replay(BoardOf(c.grid), c.moves);
      EXPECT_EQ(result.completed, c.completed);
      if (*c.error == '\0')
        EXPECT_EQ(result.error, "");
      else
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    }
  }

  struct FixtureCase
  {
    const char* file;
    int pushes; // -1: unsolvable
  };

  TEST(SolverTest, FindsTheMinimalPushesOfTheFixtures)
  {
    const std::vector<FixtureCase> cases = {
        {"one_push.txt", 1},
        {"unsolvable.txt", -1},
        {"star_off_and_on.txt", 2},
        {"star_in_corner.txt", -1},
    };
    for (const FixtureCase& c : cases)
    {
      SCOPED_TRACE(c.file);
      const Board board(LoadLevelFile(Fixture(c.file)));
      const SolveResult result = Solve(board);
      if (c.pushes < 0)
      {
        EXPECT_EQ(result.outcome, SolveResult::Outcome::Unsolvable);
        continue;
      }
      ASSERT_EQ(result.outcome, SolveResult::Outcome::Solved);
      EXPECT_EQ(result.pushes, c.pushes);
      const ReplayResult replay = Replay(board, result.solution);
      EXPECT_TRUE(replay.completed) << replay.error;
      EXPECT_EQ(replay.pushes, c.pushes);
      EXPECT_EQ(replay.moves, result.moves);
    }
  }

  TEST(SolverTest, GivesUpAtTheStateLimit)
  {
    const Board board = BoardOf("########\n#@     #\n# $$ $ #\n#  ..  #\n#   .  #\n########\n");
    SolveLimits fewStates;
    fewStates.maxStates = 5;
    EXPECT_EQ(Solve(board, fewStates).outcome, SolveResult::Outcome::GaveUp);
    EXPECT_EQ(Solve(board).outcome, SolveResult::Outcome::Solved);
  }

  TEST(SolverTest, ABlockSettledOnItsGoalCountsFromTheStart)
  {
    const std::string grid = "#######\n#@ $ .#\n#  *  #\n#######\n";
    const Board unsettled = BoardOf(grid);
    Board settled = BoardOf(grid);
    const int star = settled.GetWidth() * 3 + 4; // column 3, row 2 of the padded grid
    ASSERT_TRUE(settled.IsGoal(star));
    settled.SettleBlock(star);
    EXPECT_TRUE(settled.IsSettled(star));
    EXPECT_FALSE(unsettled.IsSettled(star));

    const SolveResult fast = Solve(settled);
    ASSERT_EQ(fast.outcome, SolveResult::Outcome::Solved);
    EXPECT_EQ(fast.pushes, 2);
    EXPECT_TRUE(Replay(settled, fast.solution).completed);
    const SolveResult slow = Solve(unsettled);
    ASSERT_EQ(slow.outcome, SolveResult::Outcome::Solved);
    EXPECT_GT(slow.pushes, 2);

    // Only a block that starts on a goal can be settled.
    EXPECT_THROW(settled.SettleBlock(settled.GetWidth() * 2 + 4), LevelError);
    EXPECT_THROW(settled.SettleBlock(settled.GetWidth() * 2 + 6), LevelError);
  }

  TEST(SolverTest, StopsWhenCancelledOrOutOfTime)
  {
    const Board board(LoadLevelFile(Fixture("../../levels/21_the_great_hall.txt")));
    std::atomic<bool> cancel{true};
    SolveLimits cancelled;
    cancelled.cancel = &cancel;
    const SolveResult stopped = Solve(board, cancelled);
    EXPECT_EQ(stopped.outcome, SolveResult::Outcome::GaveUp);
    EXPECT_LE(stopped.statesExplored, 256u);

    SolveLimits late;
    late.deadline = std::chrono::steady_clock::now();
    EXPECT_EQ(Solve(board, late).outcome, SolveResult::Outcome::GaveUp);

    cancel = false;
    EXPECT_EQ(Solve(board, cancelled).outcome, SolveResult::Outcome::Solved);
  }

  // Minimal pushes by exhaustive search without any pruning: steps cost nothing, pushes one.
  int ReferencePushes(const Board& board)
  {
    using Key = std::string;
    auto keyOf = [&](const Position& position)
    {
      Key key(static_cast<size_t>(board.GetCellCount()) + 1, '\0');
      for (int cell = 0; cell < board.GetCellCount(); ++cell)
        key[cell] = static_cast<char>(position.BlockAt(cell));
      key.back() = static_cast<char>(position.GetPlayer());
      return key;
    };
    std::unordered_map<Key, int> best;
    std::deque<std::pair<Position, int>> open;
    const Position start(board);
    open.emplace_back(start, 0);
    best[keyOf(start)] = 0;
    while (!open.empty())
    {
      auto [position, pushes] = open.front();
      open.pop_front();
      if (best[keyOf(position)] < pushes)
        continue;
      if (position.IsComplete())
        return pushes;
      for (Direction direction : kDirections)
      {
        const int target = board.Neighbour(position.GetPlayer(), direction);
        Position next = position;
        int cost = 0;
        if (position.IsFree(target))
          next.MovePlayer(target);
        else if (position.CanPush(target, direction))
        {
          next.Push(target, direction);
          cost = 1;
        }
        else
          continue;
        const Key key = keyOf(next);
        const auto found = best.find(key);
        if (found != best.end() && found->second <= pushes + cost)
          continue;
        best[key] = pushes + cost;
        if (cost == 0)
          open.emplace_front(next, pushes);
        else
          open.emplace_back(next, pushes + 1);
      }
    }
    return -1;
  }

  // Random rooms of 5x4 cells with a few inner walls, 1 to 3 blocks, some on goals, some spare.
  std::string RandomGrid(std::mt19937& random)
  {
    constexpr int width = 7;
    constexpr int height = 6;
    std::vector<std::string> rows(height, std::string(width, '#'));
    std::vector<std::pair<int, int>> floor;
    for (int y = 1; y < height - 1; ++y)
      for (int x = 1; x < width - 1; ++x)
        if (random() % 6 != 0)
        {
          rows[y][x] = ' ';
          floor.emplace_back(x, y);
        }
    std::shuffle(floor.begin(), floor.end(), random);
    const int blocks = 1 + static_cast<int>(random() % 3);
    const int goals = 1 + static_cast<int>(random() % blocks);
    if (static_cast<int>(floor.size()) < blocks + goals + 1)
      return "";
    size_t next = 0;
    rows[floor[next].second][floor[next].first] = '@';
    ++next;
    for (int i = 0; i < goals; ++i, ++next)
      rows[floor[next].second][floor[next].first] = '.';
    for (int i = 0; i < blocks; ++i, ++next)
    {
      // Now and then a block starts on a goal.
      const auto [goalX, goalY] = floor[1 + i % goals];
      if (random() % 4 == 0 && rows[goalY][goalX] == '.')
        rows[goalY][goalX] = '*';
      else
        rows[floor[next].second][floor[next].first] = '$';
    }
    std::string grid;
    for (const std::string& row : rows)
      grid += row + "\n";
    return grid;
  }

  TEST(SolverTest, AgreesWithExhaustiveSearchOnRandomLevels)
  {
    std::mt19937 random(20240611);
    int solvable = 0;
    int checked = 0;
    while (checked < 200)
    {
      const std::string grid = RandomGrid(random);
      if (grid.empty())
        continue;
      SCOPED_TRACE(grid);
      const Board board = BoardOf(grid);
      const int expected = ReferencePushes(board);
      const SolveResult result = Solve(board);
      if (expected < 0)
        EXPECT_EQ(result.outcome, SolveResult::Outcome::Unsolvable);
      else
      {
        ASSERT_EQ(result.outcome, SolveResult::Outcome::Solved);
        EXPECT_EQ(result.pushes, expected);
        ++solvable;
      }
      ++checked;
    }
    EXPECT_GT(solvable, 40); // the sample must exercise solutions, not only deadlocks
  }
}
