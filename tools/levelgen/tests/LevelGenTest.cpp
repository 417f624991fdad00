// The generator's search, its reproducibility, and the difficulty measures.
#include "Difficulty.h"
#include "Generator.h"
#include "PullSearch.h"
#include "PullWalk.h"

#include "world/level/LevelText.h"
#include "world/rules/Board.h"
#include "world/solver/Solver.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace Vellmarch;
using namespace Vellmarch::LevelGen;

namespace
{
  // Parses text as a single level labelled "test". It throws on any reader message or any level
  // count other than one, so a mistyped test level fails at once instead of being tested as
  // something else.
  TextLevel ReadOne(const std::string& text)
  {
    const LevelTextFile file = LevelText::Parse(text, "test");
    if (file.levels.size() != 1 || !file.messages.empty())
      throw std::runtime_error("the reader refused a test level: " +
                               (file.messages.empty() ? std::string("no level") : file.messages.front()));
    return file.levels.front();
  }

  // Keeps the generator small and quick for tests: 2 x 2 pieces give a 6 x 6 inside, rooms with 8
  // to 30 floor cells, two blocks, two rooms tried and at most 20000 positions searched back.
  GeneratorSettings TinyRoom()
  {
    GeneratorSettings settings;
    settings.room = {2, 2, 8, 30};
    settings.blocks = 2;
    settings.tries = 2;
    settings.maxPositions = 20000;
    settings.name = "Tiny";
    return settings;
  }

  // The same small settings on a 3 x 2 piece room, but the start is found by random walks of pulls
  // instead of the backward search.
  GeneratorSettings TinyRoomWalked()
  {
    GeneratorSettings settings = TinyRoom();
    settings.room = {3, 2, 10, 40};
    settings.walk = {300, 2};
    settings.name = "Walked";
    return settings;
  }
}

// The block starts on its goal at x = 1 with the player beside it. Pulling it right moves it one
// cell per pull until it reaches x = 4, where the player at x = 5 has no room behind. That is 3
// pushes, in one line, with no change of block.
TEST(PullSearch, TheFarthestStartOfACorridorIsItsFarEndWithTheExactPushes)
{
  // The block can be drawn away from the goal until the player has no room behind it.
  const Rules::Board board(ReadOne("#######\n#*@   #\n#######\n"));
  // A limit of 1000 positions is far more than this corridor has, so the search must report itself
  // complete.
  const PullSearchResult found = FindFarthestStart(board, 1000);
  ASSERT_TRUE(found.best);
  EXPECT_TRUE(found.complete);
  EXPECT_EQ(found.best->pushes, 3);
  EXPECT_EQ(found.best->blocks, std::vector<int>{board.CellAt(4, 1)});
  EXPECT_EQ(found.best->boxLines, 1);
  EXPECT_EQ(found.best->boxChanges, 0);
}

// The wall right behind the player leaves no room to pull, so no position other than the solved
// one exists.
TEST(PullSearch, ABlockThatCannotLeaveItsGoalGivesNoStart)
{
  const Rules::Board board(ReadOne("####\n#*@#\n####\n"));
  EXPECT_FALSE(FindFarthestStart(board, 1000).best);
}

TEST(PullWalk, AWalkDownACorridorEndsWithTheBlockAtItsFarEnd)
{
  // At the far end the player is shut in behind the block: the walk goes back and on, and
  // keeps the farthest position, rated by the solver's lower bound.
  const Rules::Board board(ReadOne("#######\n#*@   #\n#######\n"));
  // A fixed seed makes the walk the same on every run, so its result can be asserted exactly.
  Random random(5);
  const std::optional<PullStart> start = WalkFarthestStart(board, {40, 2}, random);
  ASSERT_TRUE(start);
  EXPECT_EQ(start->pushes, 3);
  EXPECT_EQ(start->blocks, std::vector<int>{board.CellAt(4, 1)});
}

TEST(PullWalk, ABlockThatCannotLeaveItsGoalGivesNoStart)
{
  const Rules::Board board(ReadOne("####\n#*@#\n####\n"));
  Random random(5);
  EXPECT_FALSE(WalkFarthestStart(board, {40, 2}, random));
}

// A walked start need not be the farthest one, so the solver's fewest pushes can only be checked
// as at least the walk's count. Two runs with the same seed must still give identical text.
TEST(Generator, AWalkedLevelIsTheSameForTheSameSeedAndTakesAtLeastItsBoundInPushes)
{
  for (uint64_t seed = 1; seed <= 3; ++seed)
  {
    SCOPED_TRACE(seed);
    const std::optional<GeneratedLevel> level = Generate(seed, TinyRoomWalked());
    const std::optional<GeneratedLevel> again = Generate(seed, TinyRoomWalked());
    ASSERT_TRUE(level && again);
    EXPECT_EQ(level->text, again->text);
    const Rules::Board board(ReadOne(level->text));
    EXPECT_EQ(board.GetBlocks().size(), 2u);
    const Rules::SolveResult solved = Rules::Solve(board);
    ASSERT_EQ(solved.outcome, Rules::SolveResult::Outcome::Solved);
    EXPECT_GE(solved.pushes, level->start.pushes);
    EXPECT_GT(level->start.pushes, 0);
  }
}

// Seeds 8 to 11 only need one level that exists and differs from seed 7's. A seed that gives no
// level does not count as differing.
TEST(Generator, TheSameSeedGivesTheSameLevelAndAnotherSeedAnother)
{
  const std::optional<GeneratedLevel> first = Generate(7, TinyRoom());
  const std::optional<GeneratedLevel> again = Generate(7, TinyRoom());
  ASSERT_TRUE(first && again);
  EXPECT_EQ(first->text, again->text);
  bool anotherDiffers = false;
  for (uint64_t seed = 8; seed < 12 && !anotherDiffers; ++seed)
  {
    const std::optional<GeneratedLevel> other = Generate(seed, TinyRoom());
    anotherDiffers = other && other->text != first->text;
  }
  EXPECT_TRUE(anotherDiffers);
}

// Unlike walked levels, a level from the backward search must take exactly the pushes the search
// reported when solved forward.
TEST(Generator, AGeneratedLevelIsReadAndSolvedInTheSearchsPushes)
{
  for (uint64_t seed = 1; seed <= 3; ++seed)
  {
    SCOPED_TRACE(seed);
    const std::optional<GeneratedLevel> level = Generate(seed, TinyRoom());
    ASSERT_TRUE(level);
    const TextLevel text = ReadOne(level->text);
    EXPECT_EQ(text.title, "Tiny");
    EXPECT_EQ(text.author, "Vellmarch team");
    EXPECT_EQ(text.lights.size(), 3u);
    const Rules::Board board(text);
    EXPECT_EQ(board.GetBlocks().size(), 2u);
    const Rules::SolveResult solved = Rules::Solve(board);
    ASSERT_EQ(solved.outcome, Rules::SolveResult::Outcome::Solved);
    EXPECT_EQ(solved.pushes, level->start.pushes);
    EXPECT_GT(solved.pushes, 0);
  }
}

// The expected values are listed as pushes, moves, box lines, box changes and sessions. In the
// first case, "RRlrRdlldRR" pushes 2, steps back and forth, pushes 1 more on the same line in a
// new session, walks 4 steps, then pushes the other block 2. That gives 5 pushes, 11 moves, 2
// lines, 1 change and 3 sessions.
TEST(Difficulty, ASolutionIsMeasuredInLinesChangesAndSessions)
{
  struct Case
  {
    const char* level;
    const char* solution;
    SolutionShape expected;
  };
  const Case cases[] = {
      // One block pushed on after a step back and forth (a new session, the same line),
      // then the other block.
      {"#######\n#@$  .#\n#     #\n#  $ .#\n#######\n", "RRlrRdlldRR", {5, 11, 2, 1, 3}},
      // One block turned a corner: two lines, no change.
      {"#######\n#     #\n# @$  #\n#     #\n#    .#\n#######\n", "RurDD", {3, 5, 2, 0, 2}},
      // Nothing pushed yet.
      {"#####\n#@$.#\n#   #\n#####\n", "dr", {0, 2, 0, 0, 0}},
  };
  for (const Case& test : cases)
  {
    SCOPED_TRACE(test.solution);
    const SolutionShape shape = MeasureSolution(Rules::Board(ReadOne(test.level)), test.solution);
    EXPECT_EQ(shape.pushes, test.expected.pushes);
    EXPECT_EQ(shape.moves, test.expected.moves);
    EXPECT_EQ(shape.boxLines, test.expected.boxLines);
    EXPECT_EQ(shape.boxChanges, test.expected.boxChanges);
    EXPECT_EQ(shape.sessions, test.expected.sessions);
  }
}

// "u" walks into the wall and "x" is not a move letter; both must throw rather than be skipped.
TEST(Difficulty, AMoveTheRulesRefuseIsAnError)
{
  const Rules::Board board(ReadOne("#####\n#@$.#\n#   #\n#####\n"));
  EXPECT_THROW(MeasureSolution(board, "u"), std::invalid_argument);
  EXPECT_THROW(MeasureSolution(board, "x"), std::invalid_argument);
}

// This is the board of the first measured case. The solver's fewest-pushes solution must show the
// same 5 pushes, 2 lines and 1 change, and the score that follows from them is pinned at 4.
TEST(Difficulty, ALevelIsMeasuredOnItsFewestPushesSolution)
{
  const Rules::Board board(ReadOne("#######\n#@$  .#\n#     #\n#  $ .#\n#######\n"));
  const std::optional<Difficulty> difficulty = MeasureLevel(board, 10);
  ASSERT_TRUE(difficulty);
  EXPECT_EQ(difficulty->shape.pushes, 5);
  EXPECT_EQ(difficulty->shape.boxLines, 2);
  EXPECT_EQ(difficulty->shape.boxChanges, 1);
  EXPECT_EQ(difficulty->Score(), 4);
  EXPECT_GT(difficulty->positionsSearched, 0u);
}
