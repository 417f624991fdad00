// Walking to a pointed cell: the fewest steps and among them the fewest turns, what stops a
// walk, and agreement with a plain search over (cell, facing) on random levels.
#include "world/level/LevelText.h"
#include "world/rules/TestBoards.h"
#include "world/rules/ActionPlan.h"
#include "world/rules/Board.h"
#include "world/rules/Position.h"
#include "world/rules/Replay.h"
#include "world/rules/WalkPlanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <queue>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Vellmarch::Rules;
using Vellmarch::Test::BoardOf;
using Vellmarch::Test::PlayableBoard;
using Vellmarch::Test::RandomGrid;

namespace
{
  // One row of the table below: a level, the facing to start from, a target given in the text's
  // own column and row (so (1, 1) is the '@' of kDoor, hence "the own cell"), the outcome expected
  // and, for Found only, the steps and turns of the best way.
  struct WalkCase
  {
    const char* what;
    std::string grid;
    Direction facing;
    int column;
    int row;
    WalkOutcome outcome;
    // Steps and turns are read only when the outcome is Found; the other rows carry zeros.
    int steps;
    int turns;
    std::string letters; // empty when several ways are equally good
  };

  // A wall down the middle with a gap in row 2, and the cells beyond a block.
  const char* const kDoor = "#########\n"
                            "#@  #   #\n"
                            "#       #\n"
                            "#   #   #\n"
                            "#$. #   #\n"
                            "#########\n";
  // The block at (3, 2) fills the only gap between the walls at (3, 1) and (3, 3), so only columns
  // 1 and 2 of rows 1 to 3 are walkable from the player; column 4 is floor yet Unreachable, and
  // (3, 2) itself reports Block.
  const char* const kBehindBlock = "#######\n"
                                   "#@ #  #\n"
                                   "#  $  #\n"
                                   "#  #. #\n"
                                   "#######\n";
  // A sealed room of floor: never reachable, yet floor.
  const char* const kPocket = "#######\n"
                              "#@ $.##\n"
                              "#   # #\n"
                              "#######\n";
  // Five by five floor with the player at (1, 1); the target (4, 4) lies three right and three
  // down, so every shortest way has six steps and the facings differ only in turns.
  const char* const kRoom = "#######\n"
                            "#@    #\n"
                            "#     #\n"
                            "#     #\n"
                            "#    $#\n"
                            "#    .#\n"
                            "#######\n";

  // Each case plans from a fresh planner. A Found way has its counts and cell path checked, and
  // its actions are replayed on the position to show the plan is legal and really ends on the
  // target.
  TEST(WalkPlannerTest, WaysAndWhatStopsThem)
  {
    // The counts follow from the grids. For "through a door" the player at (1, 1) must pass the
    // gap at (4, 2): one down, five right and one up, seven steps. Facing east this takes three
    // quarter turns (to south, east, north) wherever the down step falls, so several letter
    // strings tie and letters stays empty.
    const std::vector<WalkCase> cases = {
        {"round the end of a wall", "#######\n#@ #  #\n#  #  #\n#     #\n#$.   #\n#######\n", Direction::South, 4, 1,
         WalkOutcome::Found, 7, 2, "ddrrruu"},
        {"through a door", kDoor, Direction::East, 6, 1, WalkOutcome::Found, 7, 3, ""},
        {"straight through a door", kDoor, Direction::South, 7, 2, WalkOutcome::Found, 7, 1, "drrrrrr"},
        {"the own cell", kDoor, Direction::West, 1, 1, WalkOutcome::Found, 0, 0, ""},
        {"the next cell behind", kDoor, Direction::East, 1, 2, WalkOutcome::Found, 1, 1, "d"},
        {"a half turn counts two", kDoor, Direction::North, 1, 3, WalkOutcome::Found, 2, 2, "dd"},
        {"beyond a block", kBehindBlock, Direction::East, 4, 1, WalkOutcome::Unreachable, 0, 0, ""},
        {"a sealed room", kPocket, Direction::East, 5, 2, WalkOutcome::Unreachable, 0, 0, ""},
        {"onto a block", kBehindBlock, Direction::East, 3, 2, WalkOutcome::Block, 0, 0, ""},
        {"into a wall", kDoor, Direction::East, 4, 1, WalkOutcome::NotFloor, 0, 0, ""},
        {"outside the level", kDoor, Direction::East, -1, -1, WalkOutcome::NotFloor, 0, 0, ""},
        // A search that takes the first shortest way it meets zigzags here.
        {"fewest turns facing east", kRoom, Direction::East, 4, 4, WalkOutcome::Found, 6, 1, "rrrddd"},
        {"fewest turns facing south", kRoom, Direction::South, 4, 4, WalkOutcome::Found, 6, 1, "dddrrr"},
        {"fewest turns facing north", kRoom, Direction::North, 4, 4, WalkOutcome::Found, 6, 2, "rrrddd"},
        {"fewest turns facing west", kRoom, Direction::West, 4, 4, WalkOutcome::Found, 6, 2, "dddrrr"},
        {"a half turn first", kRoom, Direction::West, 3, 1, WalkOutcome::Found, 2, 2, "rr"},
    };
    for (const WalkCase& c : cases)
    {
      SCOPED_TRACE(c.what);
      const Board board = BoardOf(c.grid);
      // Not const: the replay below walks this position's player to the target.
      Position position(board);
      WalkPlanner planner(board);
      // Every query in this file follows a Start that gives the planner the position and facing.
      planner.Start(position, c.facing);
      const int target = board.CellAt(c.column, c.row);
      const WalkResult result = planner.WayTo(target);
      ASSERT_EQ(result.outcome, c.outcome);
      // Whatever the failing outcome, the planner must also call the cell unreachable with -1
      // steps, so Block, NotFloor and Unreachable look alike to these two queries.
      if (c.outcome != WalkOutcome::Found)
      {
        EXPECT_FALSE(planner.IsReachable(target));
        EXPECT_EQ(planner.StepsTo(target), -1);
        continue;
      }
      EXPECT_EQ(planner.StepsTo(target), c.steps);
      EXPECT_EQ(result.plan.moves, c.steps);
      EXPECT_EQ(result.plan.turns, c.turns);
      EXPECT_EQ(result.plan.pushes, 0);
      // The path holds the start cell plus one cell per step, so "the own cell" has a single cell
      // that is both front and back.
      ASSERT_EQ(result.plan.cells.size(), static_cast<std::size_t>(c.steps) + 1);
      // Checked before the replay below moves the player, while GetPlayer still gives the start.
      EXPECT_EQ(result.plan.cells.front(), position.GetPlayer());
      EXPECT_EQ(result.plan.cells.back(), target);

      // Replaying on the real position makes a plan that runs into a wall or pushes a block report
      // an error, so the counts cannot agree by chance.
      const ActionReplay replay = PlayActions(position, c.facing, result.plan.actions);
      EXPECT_EQ(replay.error, "");
      EXPECT_EQ(replay.moves, c.steps);
      EXPECT_EQ(replay.pushes, 0);
      EXPECT_EQ(replay.turns, c.turns);
      EXPECT_EQ(position.GetPlayer(), target);
      // Letters are compared only where one way is strictly best. The length check after it holds
      // for every Found case: one letter per step, since turns write none.
      if (!c.letters.empty())
      {
        EXPECT_EQ(replay.letters, c.letters);
      }
      EXPECT_EQ(replay.letters.size(), static_cast<std::size_t>(c.steps));
    }
  }

  // Facing north at (1, 1), the cell below needs a half turn, and the plan must make it with two
  // right turns before the forward.
  TEST(WalkPlannerTest, AHalfTurnIsTwoQuarterTurnsOfOneHand)
  {
    const Board board = BoardOf(kRoom);
    const Position position(board);
    WalkPlanner planner(board);
    planner.Start(position, Direction::North);
    const WalkResult result = planner.WayTo(board.CellAt(1, 2));
    ASSERT_EQ(result.outcome, WalkOutcome::Found);
    EXPECT_EQ(result.plan.actions,
              (std::vector<PlanAction>{PlanAction::TurnRight, PlanAction::TurnRight, PlanAction::Forward}));
  }

  TEST(WalkPlannerTest, AnEndFacingAddsItsTurns)
  {
    const Board board = BoardOf(kRoom);
    const Position position(board);
    WalkPlanner planner(board);
    planner.Start(position, Direction::East);
    // East then south is one turn, and facing west at the end one more; south then east
    // is two turns on the way and a half turn at the end.
    const WalkResult west = planner.WayTo(board.CellAt(4, 4), Direction::West);
    // Going east first, the way reaches (4, 4) facing south, and south to west is one right turn,
    // so that turn ends the plan.
    EXPECT_EQ(west.plan.moves, 6);
    EXPECT_EQ(west.plan.turns, 2);
    EXPECT_EQ(west.plan.actions.back(), PlanAction::TurnRight);
    EXPECT_EQ(MoveLetters(position, Direction::East, west.plan.actions), "rrrddd");
    // A copy, so position keeps the player at the start for the query below.
    Position walked = position;
    EXPECT_EQ(PlayActions(walked, Direction::East, west.plan.actions).facing, Direction::West);
    // Staying put only turns.
    const WalkResult here = planner.WayTo(position.GetPlayer(), Direction::West);
    EXPECT_EQ(here.plan.actions, (std::vector<PlanAction>{PlanAction::TurnRight, PlanAction::TurnRight}));
  }

  TEST(WalkPlannerTest, TheReachableCellsAreTheWalkableOnesNearestFirst)
  {
    const Board board = BoardOf(kBehindBlock);
    const Position position(board);
    WalkPlanner planner(board);
    planner.Start(position, Direction::North);
    std::vector<std::pair<int, int>> cells;
    int previousSteps = 0;
    // ReachableCells must list cells in nondecreasing step counts, starting with the player's cell
    // at zero.
    for (int cell : planner.ReachableCells())
    {
      cells.emplace_back(board.ColumnOf(cell), board.RowOf(cell));
      EXPECT_GE(planner.StepsTo(cell), previousSteps);
      previousSteps = planner.StepsTo(cell);
    }
    // Only the set is compared; the order among cells with equal steps is left open.
    std::sort(cells.begin(), cells.end());
    EXPECT_EQ(cells, (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}}));
    EXPECT_EQ(planner.ReachableCells().front(), position.GetPlayer());
    // Indexes below zero, at the cell count and past it are all off the board; each must be
    // unreachable and refused as NotFloor.
    for (int offBoard : {-1, board.GetCellCount(), board.GetCellCount() + 40})
    {
      EXPECT_FALSE(planner.IsReachable(offBoard));
      EXPECT_EQ(planner.WayTo(offBoard).outcome, WalkOutcome::NotFloor);
    }
  }

  // Fewest steps, then fewest turns, to each cell and facing by a plain search over
  // (cell, facing), a step costing more than any number of turns.
  constexpr long kStepCost = 1 << 20;

  // Dijkstra over states numbered cell * 4 + facing index, where a turn costs 1 and a step costs
  // kStepCost (2 to the 20th). Costs therefore order first by steps and then by turns. For
  // example, six steps and two turns cost 6 × 1048576 + 2 = 6291458; the quotient by kStepCost
  // gives back 6 and the remainder 2.
  std::vector<long> ReferenceCosts(const Board& board, const Position& position, Direction facing)
  {
    const int cells = board.GetCellCount();
    // Four entries per cell, one per facing; -1 marks a state not yet settled and stays for states
    // never reached.
    std::vector<long> best(static_cast<std::size_t>(cells) * 4, -1);
    using Entry = std::pair<long, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    open.push({0, position.GetPlayer() * 4 + IndexOf(facing)});
    while (!open.empty())
    {
      const auto [cost, state] = open.top();
      open.pop();
      // A state can be pushed several times; since costs only grow, its first pop carries its
      // least cost, and later copies are dropped here.
      if (best[state] >= 0)
        continue;
      best[state] = cost;
      const int cell = state / 4;
      const Direction heading = static_cast<Direction>(state % 4);
      // A turn stays on the cell, so a half turn costs 2 through two of these.
      open.push({cost + 1, cell * 4 + IndexOf(TurnLeft(heading))});
      open.push({cost + 1, cell * 4 + IndexOf(TurnRight(heading))});
      // A step goes only into a cell that IsFree, so walls and blocks both stop it and this search
      // never pushes.
      const int ahead = board.Neighbour(cell, heading);
      if (position.IsFree(ahead))
        open.push({cost + kStepCost, ahead * 4 + state % 4});
    }
    return best;
  }

  // The cheapest cost over the four facings of the cell, or -1 when no facing was reached.
  long LeastOf(const std::vector<long>& costs, int cell)
  {
    long least = -1;
    for (int heading = 0; heading < 4; ++heading)
      if (costs[cell * 4 + heading] >= 0 && (least < 0 || costs[cell * 4 + heading] < least))
        least = costs[cell * 4 + heading];
    return least;
  }

  TEST(WalkPlannerTest, AgreesWithAPlainSearchOnRandomLevels)
  {
    std::mt19937 random(7151);
    int checkedWays = 0;
    // The counter moves only for a playable grid, so rejected grids are retried and exactly 60
    // levels are checked from the fixed seed.
    for (int level = 0; level < 60;)
    {
      const std::string grid = RandomGrid(random, 9, 8, 5);
      const std::optional<Board> playable = grid.empty() ? std::nullopt : PlayableBoard(grid);
      if (!playable)
        continue;
      ++level;
      SCOPED_TRACE(grid);
      const Board& board = *playable;
      Position position(board);
      // About one free cell in six, never the player's, gains a pushable block, which ways must go
      // around.
      for (int cell = 0; cell < board.GetCellCount(); ++cell)
        if (position.IsFree(cell) && cell != position.GetPlayer() && random() % 6 == 0)
          position.PlaceBlock(cell, Position::Block::Pushable);
      const Direction facing = kClockwise[random() % 4];
      const std::vector<long> expected = ReferenceCosts(board, position, facing);
      WalkPlanner planner(board);
      planner.Start(position, facing);
      for (int cell = 0; cell < board.GetCellCount(); ++cell)
      {
        const WalkResult result = planner.WayTo(cell);
        const long least = LeastOf(expected, cell);
        // Found must hold exactly when the reference reached the cell in some facing.
        ASSERT_EQ(result.outcome == WalkOutcome::Found, least >= 0) << cell;
        if (least < 0)
          continue;
        EXPECT_EQ(result.plan.moves, least / kStepCost) << cell;
        EXPECT_EQ(result.plan.turns, least % kStepCost) << cell;
        const Direction end = kClockwise[random() % 4];
        // The reference cost of that exact (cell, facing) state already includes the final turns,
        // so only the turn count is compared; the draw may pick the facing the way already ends
        // in.
        EXPECT_EQ(planner.WayTo(cell, end).plan.turns, expected[cell * 4 + IndexOf(end)] % kStepCost) << cell;
        // A copy, so position stays as generated for the next cell.
        Position walked = position;
        const ActionReplay replay = PlayActions(walked, facing, result.plan.actions);
        EXPECT_EQ(replay.error, "");
        EXPECT_EQ(replay.pushes, 0);
        EXPECT_EQ(walked.GetPlayer(), cell);

        // A search that stops at the cell finds as good a way.
        WalkPlanner near(board);
        // Given the target as a third argument to Start; its way must match the full search's
        // counts.
        near.Start(position, facing, cell);
        const WalkResult nearWay = near.WayTo(cell);
        EXPECT_EQ(nearWay.plan.moves, result.plan.moves);
        EXPECT_EQ(nearWay.plan.turns, result.plan.turns);
        ++checkedWays;
      }
    }
    // Over a thousand compared ways, so levels with little reachable floor cannot let the test
    // pass on too few checks.
    EXPECT_GT(checkedWays, 1000);
  }

  // The player is at (1, 1), the block at (3, 1) and the goal at (5, 1). Facing east, the first
  // forward walks to (2, 1) and the second pushes the block to (4, 1). The turns write nothing,
  // and the last forward walks back west to (2, 1).
  TEST(ActionPlanTest, MoveLettersMatchTheReplayOfTheLevel)
  {
    const Board board = BoardOf("#######\n#@ $ .#\n#     #\n#######\n");
    const Position position(board);
    using A = PlanAction;
    // Forward, forward (a push), turn right twice, forward: "rRl".
    const std::vector<PlanAction> actions = {A::Forward, A::Forward, A::TurnRight, A::TurnRight, A::Forward};
    const std::string letters = MoveLetters(position, Direction::East, actions);
    EXPECT_EQ(letters, "rRl");
    const ReplayResult replay = Replay(board, letters);
    EXPECT_EQ(replay.error, "");
    EXPECT_EQ(replay.moves, 3);
    EXPECT_EQ(replay.pushes, 1);

    // A forward into the wall stops the replay with a message.
    Position stopped = position;
    // Facing north from (1, 1), the first forward meets the wall at (1, 0). The replay stops
    // there, so the later forward east is never played and the player stays put.
    const ActionReplay intoWall = PlayActions(stopped, Direction::North, {A::Forward, A::TurnRight, A::Forward});
    EXPECT_EQ(intoWall.error, "forward 1 is stopped: a wall ahead");
    EXPECT_EQ(intoWall.moves, 0);
    EXPECT_EQ(stopped.GetPlayer(), position.GetPlayer());
  }

  // For each facing: no turn to itself, one to either neighbour, two to the opposite; AppendTurns
  // returns how many actions it appended.
  TEST(ActionPlanTest, TurnsBetweenFacings)
  {
    for (Direction from : kClockwise)
    {
      EXPECT_EQ(TurnsBetween(from, from), 0);
      EXPECT_EQ(TurnsBetween(from, TurnLeft(from)), 1);
      EXPECT_EQ(TurnsBetween(from, TurnRight(from)), 1);
      EXPECT_EQ(TurnsBetween(from, Opposite(from)), 2);
      std::vector<PlanAction> actions;
      EXPECT_EQ(AppendTurns(actions, from, TurnLeft(from)), 1);
      EXPECT_EQ(actions, std::vector<PlanAction>{PlanAction::TurnLeft});
    }
  }
}
