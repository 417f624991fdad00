// The solver's rules and answers: replay of solutions, minimal pushes on small fixtures and
// on the largest level the reader takes, and agreement with an exhaustive search on many
// small random levels. The levels come from the one reader (tests/world/level).
#include "world/level/LevelText.h"
#include "world/rules/TestBoards.h"
#include "world/rules/Board.h"
#include "world/level/LevelProblem.h"
#include "world/rules/Position.h"
#include "world/rules/Replay.h"
#include "world/solver/Solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

using namespace Vellmarch::Rules;
using Vellmarch::Test::BoardOf;
using Vellmarch::Test::PlayableBoard;
using Vellmarch::LevelText::LoadSingle;
using Vellmarch::LevelTextFile;

namespace
{
  // Joins SOLVER_FIXTURE_DIR and the name with a slash; a name may climb out of that folder with
  // "..", as the great hall level does below.
  std::string Fixture(const std::string& name)
  {
    return std::string(SOLVER_FIXTURE_DIR) + "/" + name;
  }

  // One replay case: a level, the letters to play, whether it must end complete, and text the
  // error must contain.
  struct ReplayCase
  {
    const char* what;
    std::string grid;
    std::string moves;
    bool completed;
    const char* error; // empty when the moves are legal
  };

  // In the corridor the player is at (1, 1), the block at (3, 1) and the goal at (5, 1): "r"
  // walks, and each "R" pushes the block one cell, the second onto the goal. A lowercase letter
  // into a block and a capital with nothing ahead are both errors.
  TEST(ReplayTest, FollowsTheGameRules)
  {
    const std::string corridor = "#######\n#@ $ .#\n#######\n";
    const std::string star = "######\n#@*  #\n#    #\n######\n";
    // In star the only goal starts under a block and does not count. "RdrruL" pushes the block
    // east to (3, 1), walks round by (2, 2), (3, 2), (4, 2) and (4, 1), then pushes it back west
    // onto (2, 1), which completes. In the last case a goal under a block sealed in a pocket
    // counts at once.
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
        {"the only goal held in a sealed pocket", "#######\n#@ $#*#\n#######\n", "", true, ""},
    };
    for (const ReplayCase& c : cases)
    {
      SCOPED_TRACE(c.what);
      const ReplayResult result = Replay(BoardOf(c.grid), c.moves);
      EXPECT_EQ(result.completed, c.completed);
      // An empty expected error means none at all; otherwise the message need only contain the
      // expected words.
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

  // A solvable fixture's solution is replayed on the same board and must complete with the
  // reported pushes and moves.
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
      const Board board(LoadSingle(Fixture(c.file)));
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

  // The default limits solve the same board, so GaveUp with five states comes from the limit, not
  // the level.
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
    // The IsGoal assertion guards this index arithmetic before the block is settled.
    const int star = settled.GetWidth() * 3 + 4; // column 3, row 2 of the padded grid
    ASSERT_TRUE(settled.IsGoal(star));
    settled.SettleBlock(star);
    EXPECT_TRUE(settled.IsSettled(star));
    EXPECT_FALSE(unsettled.IsSettled(star));

    // Settled, the star counts already, and only the block at (3, 1) needs its two pushes to (5,
    // 1). Unsettled, the star counts only once moved off and back, as in the replay cases, so more
    // pushes are needed.
    const SolveResult fast = Solve(settled);
    ASSERT_EQ(fast.outcome, SolveResult::Outcome::Solved);
    EXPECT_EQ(fast.pushes, 2);
    EXPECT_TRUE(Replay(settled, fast.solution).completed);
    const SolveResult slow = Solve(unsettled);
    ASSERT_EQ(slow.outcome, SolveResult::Outcome::Solved);
    EXPECT_GT(slow.pushes, 2);

    // Only a block that starts on a goal can be settled.
    EXPECT_THROW(settled.SettleBlock(settled.GetWidth() * 2 + 4), Vellmarch::LevelProblem);
    EXPECT_THROW(settled.SettleBlock(settled.GetWidth() * 2 + 6), Vellmarch::LevelProblem);
  }

  // A room of 256 x 256 cells, walls included, the largest the reader takes: its cells are
  // numbered past what 15 bits hold. Blocks sit in the far corner, each a push or two from
  // its goal.
  std::string LargestRoom(const std::vector<std::string>& corner)
  {
    constexpr int side = Vellmarch::TextLevel::MaxSide;
    std::vector<std::string> rows(side, "#" + std::string(side - 2, ' ') + "#");
    rows.front() = rows.back() = std::string(side, '#');
    // The corner's first row, placed so its last row sits just above the bottom wall.
    const int top = side - 1 - static_cast<int>(corner.size());
    for (std::size_t row = 0; row < corner.size(); ++row)
      rows[top + row].replace(side - 1 - corner[row].size(), corner[row].size(), corner[row]);
    std::string text;
    for (const std::string& row : rows)
      text += row + "\n";
    return text;
  }

  TEST(SolverTest, SolvesTheLargestLevelTheReaderTakes)
  {
    const Board board = BoardOf(LargestRoom({"       ", " $ .   ", "    $. ", " $  .  ", "   @   "}));
    // The text is side cells square, and the board counts 258 × 258 cells for it, one more on each
    // side.
    ASSERT_EQ(board.GetCellCount(), 258 * 258);
    // Some goal index lies above 0x7FFF, the largest 15-bit value, so the solve below really uses
    // larger cell numbers.
    ASSERT_GT(*std::max_element(board.GetGoals().begin(), board.GetGoals().end()), 0x7FFF);
    const SolveResult result = Solve(board);
    ASSERT_EQ(result.outcome, SolveResult::Outcome::Solved);
    EXPECT_EQ(result.pushes, 6);
    const ReplayResult replay = Replay(board, result.solution);
    EXPECT_TRUE(replay.completed) << replay.error;

    // With two corner rows, the block sits in the row beside the bottom wall. The player can never
    // stand below it to push it up toward the goal a row above.
    const Board stuck = BoardOf(LargestRoom({"     .", "  $ @ "}));
    EXPECT_EQ(Solve(stuck).outcome, SolveResult::Outcome::Unsolvable) << "a block against the outer wall";
  }

  TEST(SolverTest, StopsWhenCancelledOrOutOfTime)
  {
    const Board board(LoadSingle(Fixture("../../levels/21_the_great_hall.txt")));
    // Set before the solve starts, so the solver must stop after at most 256 states.
    std::atomic<bool> cancel{true};
    SolveLimits cancelled;
    cancelled.cancel = &cancel;
    const SolveResult stopped = Solve(board, cancelled);
    EXPECT_EQ(stopped.outcome, SolveResult::Outcome::GaveUp);
    EXPECT_LE(stopped.statesExplored, 256u);

    SolveLimits late;
    late.deadline = std::chrono::steady_clock::now();
    EXPECT_EQ(Solve(board, late).outcome, SolveResult::Outcome::GaveUp);

    // cancelled holds a pointer to this flag, so clearing it lets the next solve with the same
    // limits run to the end.
    cancel = false;
    EXPECT_EQ(Solve(board, cancelled).outcome, SolveResult::Outcome::Solved);
  }

  // Minimal pushes by exhaustive search without any pruning: steps cost nothing, pushes one.
  int ReferencePushes(const Board& board)
  {
    using Key = std::string;
    // One char per cell from BlockAt, then the player's cell in the last char, so positions share
    // a key only when blocks and player cell agree.
    auto keyOf = [&](const Position& position)
    {
      Key key(static_cast<size_t>(board.GetCellCount()) + 1, '\0');
      for (int cell = 0; cell < board.GetCellCount(); ++cell)
        key[cell] = static_cast<char>(position.BlockAt(cell));
      key.back() = static_cast<char>(position.GetPlayer());
      return key;
    };
    std::unordered_map<Key, int> best;
    // A 0-1 breadth-first search: walks cost no push and go to the front, pushes go to the back.
    // Positions therefore leave in nondecreasing push counts, and the first complete one gives the
    // minimum.
    std::deque<std::pair<Position, int>> open;
    const Position start(board);
    open.emplace_back(start, 0);
    best[keyOf(start)] = 0;
    while (!open.empty())
    {
      auto [position, pushes] = open.front();
      open.pop_front();
      // A stale copy of a position that was improved after it was queued.
      if (best[keyOf(position)] < pushes)
        continue;
      if (position.IsComplete())
        return pushes;
      for (Direction direction : kDirections)
      {
        const int target = board.Neighbour(position.GetPlayer(), direction);
        Position next = position;
        int cost = 0;
        // Each direction is a walk into a free cell, else a push if CanPush allows it, else
        // nothing.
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
        // Only a strictly lower push count replaces a known key, so a key is queued again only on
        // improvement.
        if (found != best.end() && found->second <= pushes + cost)
          continue;
        best[key] = pushes + cost;
        if (cost == 0)
          open.emplace_front(next, pushes);
        else
          open.emplace_back(next, pushes + 1);
      }
    }
    // Reached once every position reachable from the start has been tried without completing.
    return -1;
  }

  // Random rooms of 5x4 cells with a few inner walls, 1 to 3 blocks, some on goals, some spare.
  std::string RandomGrid(std::mt19937& random)
  {
    // Walls all round a 5 by 4 inside; about one inside cell in six stays wall.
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
    // Goals never outnumber blocks: with three blocks there are one to three goals.
    const int goals = 1 + static_cast<int>(random() % blocks);
    // The player, the goals and the blocks each need a floor cell; too little floor gives an empty
    // grid, which the test skips.
    if (static_cast<int>(floor.size()) < blocks + goals + 1)
      return "";
    size_t next = 0;
    // After the shuffle, floor[0] takes the player, floor[1] to floor[goals] the goals, and the
    // cells after them the blocks.
    rows[floor[next].second][floor[next].first] = '@';
    ++next;
    for (int i = 0; i < goals; ++i, ++next)
      rows[floor[next].second][floor[next].first] = '.';
    for (int i = 0; i < blocks; ++i, ++next)
    {
      // Now and then a block starts on a goal.
      const auto [goalX, goalY] = floor[1 + i % goals];
      // Block i looks at goal floor[1 + i % goals]; with three blocks and two goals those are
      // goals 1, 2 and 1. One time in four, if that goal is still bare, the block goes there as
      // '*' and its own floor cell stays empty.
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
      // The reader refuses a level with a block or goal walled off from the player.
      const std::optional<Board> playable = grid.empty() ? std::nullopt : PlayableBoard(grid);
      // Unplayable and empty grids do not count toward the 200.
      if (!playable)
        continue;
      SCOPED_TRACE(grid);
      const Board& board = *playable;
      // Both searches take the same board and must agree on solvability and, when solvable, on the
      // push count.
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
