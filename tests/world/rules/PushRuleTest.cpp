// The one rule of walking and pushing, the block test and the completion test, checked on
// their own: no window, no map document, no game.
#include "world/rules/Board.h"
#include "world/level/LevelText.h"
#include "world/rules/Position.h"
#include "world/rules/PushRule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vellmarch::Rules;

namespace
{
  // Reads the grid with the level reader and takes its first level; at throws if the reader made
  // none.
  Board BoardOf(const std::string& grid)
  {
    return Board(Vellmarch::LevelText::Parse(grid, "test.txt").levels.at(0));
  }

  TEST(PushRuleTest, EveryCombinationOfAheadAndBehind)
  {
    struct Case
    {
      CellContent ahead;
      bool behindFree;
      StepOutcome outcome;
    };
    // The six pairs: a free cell ahead is a move and a wall ahead blocks, whatever lies behind.
    // Only a block depends on the cell behind it: pushed when that cell is free, stuck when it is
    // not.
    const std::vector<Case> cases = {
        {CellContent::Free, true, StepOutcome::Moved},       {CellContent::Free, false, StepOutcome::Moved},
        {CellContent::Wall, true, StepOutcome::Blocked},     {CellContent::Wall, false, StepOutcome::Blocked},
        {CellContent::Block, true, StepOutcome::Pushed},     {CellContent::Block, false, StepOutcome::BlockStuck},
    };
    for (const Case& c : cases)
    {
      // Labels each case by the content's value doubled, plus one when the cell behind is free.
      SCOPED_TRACE(static_cast<int>(c.ahead) * 2 + (c.behindFree ? 1 : 0));
      EXPECT_EQ(StepInto(c.ahead, c.behindFree), c.outcome);
    }
  }

  TEST(PushRuleTest, OnlyTheTwoBlockTexturesMakeABlock)
  {
    // 257 has the same low byte as 1, so it catches a check that reads only the low byte.
    for (unsigned texture : {0u, 1u, 2u, 3u, 255u, 256u + 1u})
      EXPECT_EQ(IsBlockTexture(texture), texture == 1 || texture == 2) << texture;
  }

  TEST(PushRuleTest, CompleteWhenEveryGoalIsCovered)
  {
    // In these cases the map is complete exactly when the two counts are equal, and a map with no
    // goals counts as complete.
    EXPECT_TRUE(IsComplete(0, 0)); // a map without goals
    EXPECT_FALSE(IsComplete(2, 0));
    EXPECT_FALSE(IsComplete(2, 1));
    EXPECT_TRUE(IsComplete(2, 2));
  }

  // One step on a small level: what it does, where the player ends and which cells hold
  // blocks afterwards (level coordinates, column then row).
  struct StepCase
  {
    const char* what;
    std::string grid;
    Direction direction;
    StepOutcome outcome;
    int playerColumn;
    int playerRow;
    std::vector<std::pair<int, int>> blocks;
  };

  TEST(PositionTest, StepsAndPushesByTheRule)
  {
    // In "push left off a goal" the block drawn on the goal at column 3 moves to column 2 and the
    // player takes column 3. In "push into the outer wall" and "push block into block" nothing
    // moves.
    const std::vector<StepCase> cases = {
        {"walk onto floor", "######\n#@ $.#\n######\n", Direction::East, StepOutcome::Moved, 2, 1, {{3, 1}}},
        {"walk into the outer wall", "######\n#@ $.#\n######\n", Direction::West, StepOutcome::Blocked, 1, 1,
         {{3, 1}}},
        {"walk into an inner wall", "######\n#@#$.#\n#    #\n######\n", Direction::East, StepOutcome::Blocked, 1,
         1, {{3, 1}}},
        {"push onto floor", "######\n#@$ .#\n######\n", Direction::East, StepOutcome::Pushed, 2, 1, {{3, 1}}},
        {"push onto a goal", "#####\n#@$.#\n#####\n", Direction::East, StepOutcome::Pushed, 2, 1, {{3, 1}}},
        {"push into the outer wall", "######\n#. @$#\n######\n", Direction::East, StepOutcome::BlockStuck, 3, 1,
         {{4, 1}}},
        {"push block into block", "#######\n#@$$..#\n#######\n", Direction::East, StepOutcome::BlockStuck, 1, 1,
         {{2, 1}, {3, 1}}},
        {"push up into the top edge", "#####\n# $ #\n# @.#\n#####\n", Direction::North, StepOutcome::BlockStuck, 2, 2,
         {{2, 1}}},
        {"walk down into the bottom edge", "#####\n# $ #\n# @.#\n#####\n", Direction::South, StepOutcome::Blocked, 2,
         2, {{2, 1}}},
        {"push down", "#####\n# @ #\n# $ #\n# . #\n#####\n", Direction::South, StepOutcome::Pushed, 2, 2, {{2, 3}}},
        {"push left off a goal", "######\n#  *@#\n######\n", Direction::West, StepOutcome::Pushed, 3, 1,
         {{2, 1}}},
    };
    for (const StepCase& c : cases)
    {
      SCOPED_TRACE(c.what);
      const Board board = BoardOf(c.grid);
      Position position(board);
      // OutcomeOf only predicts the result. Step then applies the same outcome, and the checks
      // below look at its effect.
      EXPECT_EQ(position.OutcomeOf(c.direction), c.outcome);
      EXPECT_EQ(position.Step(c.direction).outcome, c.outcome);
      EXPECT_EQ(board.ColumnOf(position.GetPlayer()), c.playerColumn);
      EXPECT_EQ(board.RowOf(position.GetPlayer()), c.playerRow);
      std::vector<std::pair<int, int>> blocks;
      // Scanning the cells in order lists the blocks row by row, the order the expected lists use.
      for (int cell = 0; cell < board.GetCellCount(); ++cell)
        if (position.HasBlock(cell))
          blocks.emplace_back(board.ColumnOf(cell), board.RowOf(cell));
      EXPECT_EQ(blocks, c.blocks);
    }
  }

  TEST(PositionTest, APushOntoAGoalCompletesOnlyWhenEveryGoalIsCovered)
  {
    const Board one = BoardOf("#####\n#@$.#\n#####\n");
    Position single(one);
    EXPECT_FALSE(single.IsComplete());
    // One push onto the only goal completes the level.
    single.Step(Direction::East);
    EXPECT_TRUE(single.IsComplete());

    // Two goals, one covered by a block drawn there: it does not count until pushed.
    const Board two = BoardOf("######\n#@$.*#\n######\n");
    Position pair(two);
    // This push covers the goal at column 3, while the goal at column 4 still holds its drawn
    // block.
    pair.Step(Direction::East);
    EXPECT_FALSE(pair.IsComplete());
  }

  TEST(PositionTest, TakeBackRestoresThePlayerAndTheBlockAsTheyWere)
  {
    // The block starts on a goal, so it is not yet placed: taking the push back must give
    // back exactly that, or the completion test would count it.
    const Board board = BoardOf("#######\n#@*  .#\n#    $#\n#######\n");
    Position position(board);
    const int start = position.GetPlayer();
    // The block drawn on the goal is the player's east neighbour.
    const int blockCell = board.Neighbour(start, Direction::East);
    const Position::Block before = position.BlockAt(blockCell);
    ASSERT_EQ(before, Position::Block::UnpushedOnGoal);

    // A blocked step can be taken back as well, and the player stays where it was.
    const Position::StepTaken walk = position.Step(Direction::West);
    EXPECT_EQ(walk.outcome, StepOutcome::Blocked);
    position.TakeBack(walk);
    EXPECT_EQ(position.GetPlayer(), start);

    const Position::StepTaken push = position.Step(Direction::East);
    ASSERT_EQ(push.outcome, StepOutcome::Pushed);
    EXPECT_EQ(position.GetPlayer(), blockCell);
    // Once pushed, the block is Pushable; TakeBack must turn it back into UnpushedOnGoal.
    EXPECT_EQ(position.BlockAt(board.Neighbour(blockCell, Direction::East)), Position::Block::Pushable);
    position.TakeBack(push);
    EXPECT_EQ(position.GetPlayer(), start);
    EXPECT_EQ(position.BlockAt(blockCell), before);
    EXPECT_FALSE(position.HasBlock(board.Neighbour(blockCell, Direction::East)));

    // Two pushes in a row take the block to columns 3 and then 4. They are taken back newest
    // first, which restores the original start.
    const Position::StepTaken again = position.Step(Direction::East);
    const Position::StepTaken on = position.Step(Direction::East);
    ASSERT_EQ(on.outcome, StepOutcome::Pushed);
    position.TakeBack(on);
    position.TakeBack(again);
    EXPECT_EQ(position.GetPlayer(), start);
    EXPECT_EQ(position.BlockAt(blockCell), before);
  }
}
