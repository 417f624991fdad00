// Pushing a chosen block to a pointed cell: the fewest pushes, then the fewest moves, the
// cells it can reach, the plan replayed by the rules, slices and the stop flag, and
// agreement with a plain search over (block cell, player cell) on random levels.
#include "world/level/LevelText.h"
#include "world/rules/TestBoards.h"
#include "world/rules/ActionPlan.h"
#include "world/rules/Board.h"
#include "world/rules/Position.h"
#include "world/rules/PushPlanner.h"
#include "world/rules/Replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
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
  // Seven by five room with the player at column 1 row 2 and the block beside it at column 2, with
  // open floor north, south and east of the block, so it can be pushed in any direction.
  const char* const kOpen = "#######\n"
                            "#     #\n"
                            "#@$   #\n"
                            "#    .#\n"
                            "#######\n";
  // Another block stands in the row between the block and its target.
  const char* const kInTheWay = "#########\n"
                                "#       #\n"
                                "#       #\n"
                                "#@$ $  .#\n"
                                "#       #\n"
                                "#       #\n"
                                "#########\n";

  struct PushCase
  {
    const char* what;
    std::string grid;
    // The heading the player starts with; the turn count is measured from it, and the West case
    // needs two turns before pushing east.
    Direction facing;
    std::pair<int, int> block;
    std::pair<int, int> target;
    int pushes; // -1 when the block cannot get there
    int moves;
    int turns;           // -1 when not checked
    std::string letters; // empty when several plans are equally good
  };

  TEST(PushPlannerTest, PlansWithTheFewestPushesThenMoves)
  {
    // Worked case "round a corner": RR brings the block to column 4, u and r put the player above
    // it, D pushes it down. That is 3 pushes and 5 moves, and the headings east, north, east,
    // south make 3 turns. "round another block" needs 6 pushes because the block must leave row 3
    // to pass the block at column 4 and then come back.
    const std::vector<PushCase> cases = {
        {"straight across the room", kOpen, Direction::East, {2, 2}, {5, 2}, 3, 3, 0, "RRR"},
        {"facing away first", kOpen, Direction::West, {2, 2}, {5, 2}, 3, 3, 2, "RRR"},
        {"round a corner", kOpen, Direction::East, {2, 2}, {4, 3}, 3, 5, 3, "RRurD"},
        {"walk round to push from below", kOpen, Direction::East, {2, 2}, {2, 1}, 1, 3, 3, "drU"},
        {"round another block", kInTheWay, Direction::East, {2, 3}, {6, 3}, 6, 12, -1, ""},
        {"along the wall only", "#########\n####.####\n#@      #\n#  $    #\n#########\n", Direction::East, {3, 3},
         {3, 2}, -1, 0, 0, ""},
        {"into a wall", kOpen, Direction::East, {2, 2}, {0, 2}, -1, 0, 0, ""},
        {"past a block in a corridor", "#########\n#@$ $  .#\n#########\n", Direction::East, {2, 1}, {6, 1}, -1, 0, 0,
         ""},
    };
    for (const PushCase& c : cases)
    {
      SCOPED_TRACE(c.what);
      const Board board = BoardOf(c.grid);
      const Position position(board);
      const int block = board.CellAt(c.block.first, c.block.second);
      const int target = board.CellAt(c.target.first, c.target.second);
      // The planner is built once per board. Start binds the position, facing and block, and Run
      // is asserted to finish before any query.
      PushPlanner planner(board);
      planner.Start(position, c.facing, block);
      ASSERT_TRUE(planner.Run());
      const std::optional<ActionPlan> plan = planner.PlanTo(target);
      // For an unreachable target all three queries agree: no flag, a push count of -1 and no
      // plan.
      if (c.pushes < 0)
      {
        EXPECT_FALSE(planner.CanPushTo(target));
        EXPECT_EQ(planner.PushesTo(target), -1);
        EXPECT_FALSE(plan.has_value());
        continue;
      }
      ASSERT_TRUE(plan.has_value());
      EXPECT_EQ(planner.PushesTo(target), c.pushes);
      EXPECT_EQ(planner.MovesTo(target), c.moves);
      EXPECT_EQ(plan->pushes, c.pushes);
      EXPECT_EQ(plan->moves, c.moves);
      if (c.turns >= 0)
      {
        EXPECT_EQ(plan->turns, c.turns);
      }
      // The plan's cells are the player's cells with the start included, so there is one more than
      // the number of moves.
      ASSERT_EQ(plan->cells.size(), static_cast<std::size_t>(c.moves) + 1);
      // BlockCellsTo is the block's path: its start cell, one cell per push, ending on the target.
      EXPECT_EQ(planner.BlockCellsTo(target).front(), block);
      EXPECT_EQ(planner.BlockCellsTo(target).back(), target);
      EXPECT_EQ(planner.BlockCellsTo(target).size(), static_cast<std::size_t>(c.pushes) + 1);

      // Played by the rules the plan takes exactly the block there; the others stay.
      Position played = position;
      // The plan is replayed on a copy so that position stays as it was for the early-stopping
      // search below.
      const ActionReplay replay = PlayActions(played, c.facing, plan->actions);
      EXPECT_EQ(replay.error, "");
      EXPECT_EQ(replay.moves, c.moves);
      EXPECT_EQ(replay.pushes, c.pushes);
      EXPECT_EQ(replay.turns, plan->turns);
      EXPECT_EQ(played.GetPlayer(), plan->cells.back());
      EXPECT_TRUE(played.HasBlock(target));
      // Each block the level starts with, other than the planned one, must still be in place.
      for (int cell : board.GetBlocks())
        EXPECT_TRUE(cell == block || played.HasBlock(cell));
      // Letters are compared only where a single plan is best, since a tie may yield any of the
      // equal plans.
      if (!c.letters.empty())
      {
        EXPECT_EQ(replay.letters, c.letters);
      }

      // The level's own replay of the letters agrees.
      const ReplayResult letters = Replay(board, replay.letters);
      EXPECT_EQ(letters.error, "");
      EXPECT_EQ(letters.moves, c.moves);
      EXPECT_EQ(letters.pushes, c.pushes);

      // A search told the target stops early with the same answer.
      PushPlanner toTarget(board);
      toTarget.Start(position, c.facing, block, target);
      ASSERT_TRUE(toTarget.Run());
      EXPECT_EQ(toTarget.PushesTo(target), c.pushes);
      EXPECT_EQ(toTarget.MovesTo(target), c.moves);
    }
  }

  struct TargetsCase
  {
    const char* what;
    std::string grid;
    std::pair<int, int> block;
    std::vector<std::pair<int, int>> targets; // column then row, ascending by row then column
  };

  TEST(PushPlannerTest, TheCellsABlockCanBePushedTo)
  {
    // Two goals sit in the top wall at columns 3 and 4, and two blocks sit at columns 3 and 6 on
    // row 3 against the bottom wall, so each block limits how far the other can go.
    const std::string alcove = "#########\n"
                               "###..####\n"
                               "#@      #\n"
                               "#  $  $ #\n"
                               "#########\n";
    // The block at column 3 reaches columns 1 to 5 of row 3 but cannot pass the block at column 6.
    // That block reaches columns 4, 5 and 7 but never the occupied column 3.
    const std::vector<TargetsCase> cases = {
        // Against the wall a block only slides along it; the alcove and the row above are out.
        {"along the wall", "#########\n####.####\n#@      #\n#  $    #\n#########\n", {3, 3},
         {{1, 3}, {2, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}}},
        {"up to another block", alcove, {3, 3}, {{1, 3}, {2, 3}, {4, 3}, {5, 3}}},
        {"the other block", alcove, {6, 3}, {{4, 3}, {5, 3}, {7, 3}}},
        {"a corridor with a block", "#########\n#@$ $  .#\n#########\n", {2, 1}, {{3, 1}}},
        // Boxed in on three sides: no push at all.
        {"in a dead end", "######\n#$ @.#\n######\n", {1, 1}, {}},
    };
    for (const TargetsCase& c : cases)
    {
      SCOPED_TRACE(c.what);
      const Board board = BoardOf(c.grid);
      PushPlanner planner(board);
      // Only a North facing is used here; this test checks the set of targets, not the plans.
      planner.Start(Position(board), Direction::North, board.CellAt(c.block.first, c.block.second));
      ASSERT_TRUE(planner.Run());
      std::vector<std::pair<int, int>> targets;
      // The expected lists are sorted by row then column, so Targets must come back in ascending
      // cell order.
      for (int cell : planner.Targets())
        targets.emplace_back(board.ColumnOf(cell), board.RowOf(cell));
      EXPECT_EQ(targets, c.targets);
      // The block's own cell is never a target.
      EXPECT_FALSE(planner.CanPushTo(board.CellAt(c.block.first, c.block.second)));
    }
  }

  TEST(PushPlannerTest, NothingToPlanForAFloorCellOrAWall)
  {
    const Board board = BoardOf(kOpen);
    PushPlanner planner(board);
    // A floor cell, a wall, the player, and numbers off the board.
    for (int cell : {board.CellAt(3, 2), board.CellAt(0, 0), board.CellAt(1, 2), -1, board.GetCellCount()})
    {
      SCOPED_TRACE(cell);
      planner.Start(Position(board), Direction::East, cell);
      // With no block at the given cell, or no cell at all, Start leaves nothing to search: the
      // planner is done at once, with no targets and no plan.
      EXPECT_TRUE(planner.IsDone());
      EXPECT_TRUE(planner.Targets().empty());
      EXPECT_FALSE(planner.PlanTo(board.CellAt(4, 2)).has_value());
      // A negative target is reported as not reachable rather than raising an error.
      EXPECT_FALSE(planner.CanPushTo(-7));
    }
  }

  // A room large enough for the search to take many slices.
  std::string LargeRoom(int size)
  {
    // Each row is a wall, size minus two floor cells, and a wall; the top and bottom rows are then
    // replaced by solid wall.
    std::vector<std::string> rows(static_cast<std::size_t>(size),
                                  "#" + std::string(static_cast<std::size_t>(size - 2), ' ') + "#");
    rows.front() = rows.back() = std::string(static_cast<std::size_t>(size), '#');
    // Rows are indexed row first, so rows[9][12] is column 12 of row 9.
    rows[1][1] = '@';
    rows[5][5] = '$';
    // For size 40 the goal is at column 37 row 37, the cell the test plans a path to.
    rows[static_cast<std::size_t>(size - 3)][static_cast<std::size_t>(size - 3)] = '.';
    // A second block with a goal beside it lies in a row the planned block must cross.
    rows[9][12] = '$';
    rows[9][13] = '.';
    std::string grid;
    for (const std::string& row : rows)
      grid += row + "\n";
    return grid;
  }

  TEST(PushPlannerTest, SlicesAndTheStopFlag)
  {
    const Board board = BoardOf(LargeRoom(40));
    const Position position(board);
    const int block = board.CellAt(5, 5);

    PushPlanner whole(board);
    whole.Start(position, Direction::South, block);
    ASSERT_TRUE(whole.Run());

    // The flag starts set, so the first Run returns at once without finishing.
    std::atomic<bool> stop{true};
    PushPlanner stopped(board);
    stopped.Start(position, Direction::South, block);
    // A slice of 500 is not enough to finish, so Advance returns false, and the work it did is
    // kept for the stopped Run.
    EXPECT_FALSE(stopped.Advance(500));
    EXPECT_FALSE(stopped.Run(&stop));
    // The 500-step slice has already settled some targets before the flag stopped the search.
    EXPECT_FALSE(stopped.Targets().empty());
    EXPECT_FALSE(stopped.IsDone());
    // What a stopped search has settled is right as far as it goes.
    for (int cell : stopped.Targets())
      EXPECT_EQ(stopped.MovesTo(cell), whole.MovesTo(cell));
    // Clearing the flag lets the same search continue from where it stopped and run to the end.
    stop = false;
    EXPECT_TRUE(stopped.Run(&stop));

    PushPlanner sliced(board);
    sliced.Start(position, Direction::South, block);
    // The count includes the final slice, the one where Advance returns true.
    int slices = 1;
    while (!sliced.Advance(100))
      ++slices;
    // More than ten slices of 100 shows the search really is spread across calls rather than
    // finishing in one.
    EXPECT_GT(slices, 10);
    const std::vector<int> targets = whole.Targets();
    EXPECT_EQ(sliced.Targets(), targets);
    EXPECT_EQ(stopped.Targets(), targets);
    for (int cell : targets)
    {
      EXPECT_EQ(sliced.PushesTo(cell), whole.PushesTo(cell));
      EXPECT_EQ(sliced.MovesTo(cell), whole.MovesTo(cell));
    }
    // The far corner of the room: along and down, with the other block in a row crossed.
    const std::optional<ActionPlan> plan = sliced.PlanTo(board.CellAt(37, 37));
    ASSERT_TRUE(plan.has_value());
    Position played = position;
    const ActionReplay replay = PlayActions(played, Direction::South, plan->actions);
    EXPECT_EQ(replay.error, "");
    // From column 5 row 5 to column 37 row 37 takes 32 pushes east and 32 pushes south.
    EXPECT_EQ(replay.pushes, 32 + 32);
    EXPECT_EQ(replay.moves, whole.MovesTo(board.CellAt(37, 37)));
    EXPECT_TRUE(played.HasBlock(board.CellAt(37, 37)));
  }

  // Fewest pushes, then fewest moves, for the block to reach each cell, by a plain search
  // over (block cell, player cell): a move costs one, a push also more than any walk.
  constexpr long kPushCost = 1 << 20;

  std::vector<long> ReferenceCosts(const Board& board, const Position& position, int blockCell)
  {
    // The planned block is removed from this copy, so its place is tracked only by the state, and
    // IsFree sees only what never moves.
    Position others = position;
    others.RemoveBlock(blockCell);
    const int cells = board.GetCellCount();
    // There is one entry per pair of block cell and player cell, encoded as block * cells +
    // player; -1 marks a state not yet settled.
    std::vector<long> best(static_cast<std::size_t>(cells) * static_cast<std::size_t>(cells), -1);
    using Entry = std::pair<long, int>;
    // A min-heap on cost makes this Dijkstra's algorithm: the first pop of a state gives its final
    // cost, so later duplicates are skipped.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    open.push({0, blockCell * cells + position.GetPlayer()});
    while (!open.empty())
    {
      const auto [cost, state] = open.top();
      open.pop();
      if (best[state] >= 0)
        continue;
      best[state] = cost;
      const int block = state / cells;
      const int player = state % cells;
      for (Direction direction : kClockwise)
      {
        const int ahead = board.Neighbour(player, direction);
        // A step into any cell other than the block's is a walk. A step into the block's cell is a
        // push, which moves the block one cell on and leaves the player where the block was.
        if (ahead != block)
        {
          if (others.IsFree(ahead))
            open.push({cost + 1, block * cells + ahead});
        }
        else if (others.IsFree(board.Neighbour(block, direction)))
          open.push({cost + kPushCost + 1, board.Neighbour(block, direction) * cells + block});
      }
    }
    // Folds out the player: each block cell keeps its cheapest cost over all player cells. The
    // start cell keeps cost 0.
    std::vector<long> costs(static_cast<std::size_t>(cells), -1);
    for (int block = 0; block < cells; ++block)
      for (int player = 0; player < cells; ++player)
      {
        const long cost = best[block * cells + player];
        if (cost >= 0 && (costs[block] < 0 || cost < costs[block]))
          costs[block] = cost;
      }
    return costs;
  }

  TEST(PushPlannerTest, AgreesWithAPlainSearchOnRandomLevels)
  {
    // A fixed seed gives the same levels on every run.
    std::mt19937 random(90210);
    int plans = 0;
    // The counter advances only for playable grids, so exactly 80 levels are checked.
    for (int level = 0; level < 80;)
    {
      // The grid is nine wide and eight high, with about one inner cell in six walled.
      const std::string grid = RandomGrid(random, 9, 8, 6);
      const std::optional<Board> playable = grid.empty() ? std::nullopt : PlayableBoard(grid);
      if (!playable)
        continue;
      ++level;
      SCOPED_TRACE(grid);
      const Board& board = *playable;
      Position position(board);
      // The first of the board's blocks is the one planned. Extra pushable blocks go on about one
      // free cell in eight, in the position only.
      const int block = board.GetBlocks().front();
      for (int cell = 0; cell < board.GetCellCount(); ++cell)
        if (position.IsFree(cell) && cell != position.GetPlayer() && random() % 8 == 0)
          position.PlaceBlock(cell, Position::Block::Pushable);
      const Direction facing = kClockwise[random() % 4];
      const std::vector<long> expected = ReferenceCosts(board, position, block);
      PushPlanner planner(board);
      planner.Start(position, facing, block);
      ASSERT_TRUE(planner.Run());
      for (int cell = 0; cell < board.GetCellCount(); ++cell)
      {
        // The start cell has a reference cost of 0 but is not a push target.
        const bool reachable = cell != block && expected[cell] >= 0;
        ASSERT_EQ(planner.CanPushTo(cell), reachable) << cell;
        if (!reachable)
          continue;
        // A push costs kPushCost + 1, so while moves stay below 2^20 a cost splits into cost /
        // kPushCost pushes and cost % kPushCost moves. For example, 3 pushes and 5 moves give 3 *
        // 1048576 + 5.
        EXPECT_EQ(planner.PushesTo(cell), expected[cell] / kPushCost) << cell;
        EXPECT_EQ(planner.MovesTo(cell), expected[cell] % kPushCost) << cell;
        const std::optional<ActionPlan> plan = planner.PlanTo(cell);
        ASSERT_TRUE(plan.has_value());
        Position played = position;
        const ActionReplay replay = PlayActions(played, facing, plan->actions);
        EXPECT_EQ(replay.error, "");
        EXPECT_EQ(replay.pushes, planner.PushesTo(cell));
        EXPECT_EQ(replay.moves, planner.MovesTo(cell));
        EXPECT_TRUE(played.HasBlock(cell));
        ++plans;
      }
    }
    // The 80 levels together must yield more than 500 reachable cells, each checked by replay.
    EXPECT_GT(plans, 500);
  }
}
