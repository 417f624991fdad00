// Reading solutions in the move notation, checked move by move on the board: runs, groups,
// capitals for every move, blanks and line breaks, and the first move that fails with its
// reason; and writing them back as plain letters.
#include "world/rules/SolutionNotation.h"

#include "TestBoards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

using namespace Vellmarch;
using namespace Vellmarch::Rules;
using namespace Vellmarch::Test;

namespace
{
  // Two pushes east solve it: "rRR".
  const std::string Hall = "#######\n#@ $ .#\n#######\n";
  // The two blocks touch, so the first push east runs into the second one.
  const std::string TwoBlocks = "#######\n#@$$ .#\n#######\n";
  // The block stands against the east wall. One walk east puts the player behind it, and the push
  // then fails as move 2.
  const std::string BlockAtTheWall = "######\n#.@ $#\n######\n";

  struct ReadingCase
  {
    const char* what;
    // A reference to one of the named grids above, which outlive the cases.
    const std::string& grid;
    std::string text;
    LetterCase letterCase;
    SolutionFault fault;
    // The failing move, counted from 1. A count or bracket that fails takes the place of the move
    // it would start, as in "r0R" failing at 2. The value is 0 when nothing fails.
    int faultMove;
    const char* letters; // the moves made, as written back
  };

  TEST(SolutionNotationTest, ReadsTheNotationAndNamesTheFirstMoveThatFails)
  {
    // Board here names the letter case and hides the board type inside this test; BoardOf is still
    // the helper.
    constexpr LetterCase Board = LetterCase::BoardDecides;
    constexpr LetterCase Match = LetterCase::MustMatch;
    // Under BoardDecides the case of a letter is ignored and the board decides: "rrr" reads back
    // as "rRR" because the second and third steps find the block ahead. "2(rl)((r)2(R))" expands
    // to rlrl, r, RR. "4000001r" fails at move 1 because it is more than MaxSolutionMoves, which
    // the test below pins at 4,000,000.
    const std::vector<ReadingCase> cases = {
        {"plain letters", Hall, "rRR", Board, SolutionFault::None, 0, "rRR"},
        {"all in capitals", Hall, "RRR", Board, SolutionFault::None, 0, "rRR"},
        {"all in small letters", Hall, "rrr", Board, SolutionFault::None, 0, "rRR"},
        {"a run", Hall, "r2R", Board, SolutionFault::None, 0, "rRR"},
        {"runs of one and of several digits", Hall, "1r02R", Board, SolutionFault::None, 0, "rRR"},
        {"a group", Hall, "(rR)R", Board, SolutionFault::None, 0, "rRR"},
        {"a repeated group in a group", Hall, "2(rl)((r)2(R))", Board, SolutionFault::None, 0, "rlrlrRR"},
        {"blanks and line breaks", Hall, " r\r\n R\n\tR \n", Board, SolutionFault::None, 0, "rRR"},
        {"a blank between a count and its letter", Hall, "r2 R", Board, SolutionFault::None, 0, "rRR"},
        {"nothing on an unsolved level", Hall, "", Board, SolutionFault::NotSolved, 0, ""},
        {"one push short", Hall, "rR", Board, SolutionFault::NotSolved, 0, "rR"},
        {"a move after the level is solved", Hall, "rRRl", Board, SolutionFault::AfterSolved, 4, "rRR"},
        {"a bad letter after the level is solved", Hall, "rRRx", Board, SolutionFault::AfterSolved, 4, "rRR"},
        {"into a wall", Hall, "ru", Board, SolutionFault::Wall, 2, "r"},
        {"a run into a wall", Hall, "3l", Board, SolutionFault::Wall, 1, ""},
        {"a block behind the block", TwoBlocks, "R", Board, SolutionFault::BlockStuck, 1, ""},
        {"a wall behind the block", BlockAtTheWall, "rR", Board, SolutionFault::BlockStuck, 2, "r"},
        {"a letter that is no move", Hall, "rRx", Board, SolutionFault::InvalidLetter, 3, "rR"},
        {"a bad letter inside a group", Hall, "r2(Rq)", Board, SolutionFault::InvalidLetter, 3, "rR"},
        {"a count of nothing", Hall, "r0R", Board, SolutionFault::InvalidLetter, 2, "r"},
        {"a count at the end", Hall, "rR2", Board, SolutionFault::InvalidLetter, 3, "rR"},
        {"a group never closed", Hall, "r(R", Board, SolutionFault::InvalidLetter, 3, "rR"},
        {"a bracket that closes nothing", Hall, "rR)R", Board, SolutionFault::InvalidLetter, 3, "rR"},
        {"a count beyond the longest solution", Hall, "4000001r", Board, SolutionFault::TooLong, 1, ""},
        {"groups nested beyond need", Hall, std::string(40, '(') + "r" + std::string(40, ')'), Board,
         SolutionFault::TooLong, 1, ""},
        {"case matched", Hall, "rRR", Match, SolutionFault::None, 0, "rRR"},
        {"a capital with no block ahead, case matched", Hall, "RRR", Match, SolutionFault::NoBlockToPush, 1, ""},
        {"a small letter into a block, case matched", Hall, "rrR", Match, SolutionFault::StepIntoBlock, 2, "r"},
    };
    for (const ReadingCase& c : cases)
    {
      SCOPED_TRACE(c.what);
      const SolutionCheck check = CheckSolution(BoardOf(c.grid), c.text, c.letterCase);
      EXPECT_EQ(check.fault, c.fault);
      EXPECT_EQ(check.Solved(), c.fault == SolutionFault::None);
      EXPECT_EQ(check.faultMove, c.faultMove);
      EXPECT_EQ(check.letters, c.letters);
      // Moves and pushes must match the letters written back: every letter is one move and each
      // capital is one push.
      EXPECT_EQ(check.moves, static_cast<int>(check.letters.size()));
      EXPECT_EQ(check.pushes, static_cast<int>(std::count_if(check.letters.begin(), check.letters.end(), ::isupper)));
    }
  }

  TEST(SolutionNotationTest, NamesTheLetterThatFails)
  {
    // The blank and the line break are skipped, so the failing letter is x. A count with nothing
    // after it leaves no letter to name.
    EXPECT_EQ(CheckSolution(BoardOf(Hall), "r\nR x").faultLetter, 'x');
    EXPECT_EQ(CheckSolution(BoardOf(Hall), "ru").faultLetter, 'u');
    EXPECT_EQ(CheckSolution(BoardOf(Hall), "r3").faultLetter, '\0');
  }

  // Runs are written out up to the longest solution taken, and a move past it fails there.
  TEST(SolutionNotationTest, TakesRunsUpToTheLongestSolution)
  {
    // 2,000,000 repeats of two moves make exactly MaxSolutionMoves moves, still unsolved because
    // rl walks there and back without pushing. One more r fails as move MaxSolutionMoves + 1.
    const SolutionCheck longest = CheckSolution(BoardOf(Hall), "2000000(rl)");
    EXPECT_EQ(longest.fault, SolutionFault::NotSolved);
    EXPECT_EQ(longest.moves, static_cast<int>(MaxSolutionMoves));
    const SolutionCheck tooLong = CheckSolution(BoardOf(Hall), "2000000(rl)r");
    EXPECT_EQ(tooLong.fault, SolutionFault::TooLong);
    EXPECT_EQ(tooLong.faultMove, static_cast<int>(MaxSolutionMoves) + 1);
  }

  TEST(SolutionNotationTest, WrittenMovesReadBackAsTheSameMoves)
  {
    // Each move is a direction plus whether it pushes. On the grid below, the player walks down,
    // up and east, pushes the block from column 3 to 4, steps back and forth, and pushes it onto
    // the goal at column 5.
    const std::vector<SolutionMove> moves = {{Direction::South, false}, {Direction::North, false},
                                             {Direction::East, false},  {Direction::East, true},
                                             {Direction::West, false},  {Direction::East, false},
                                             {Direction::East, true}};
    const std::string written = WriteSolution(moves);
    EXPECT_EQ(written, "durRlrR");
    const std::string grid = "#######\n#@ $ .#\n#     #\n#######\n";
    EXPECT_EQ(CheckSolution(BoardOf(grid), written).letters, written);
    // Written all in capitals, the same text still reads back in the original case, so the
    // two-argument CheckSolution lets the board decide.
    std::string capitals = written;
    for (char& letter : capitals)
      letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    const SolutionCheck check = CheckSolution(BoardOf(grid), capitals);
    EXPECT_TRUE(check.Solved());
    EXPECT_EQ(check.letters, written);
    // No moves write an empty string.
    EXPECT_EQ(WriteSolution({}), "");
  }

  TEST(SolutionNotationTest, TellsSolutionTextFromOtherText)
  {
    // Only moves, counts, groups and blanks count as solution text. Digits alone, blanks alone, a
    // header line, a grid, a bad letter and a plain word do not.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"rRuL", true},      {"3r2(uL)\r\n dd", true}, {"RRR", true},   {"12", false},      {"", false},
        {"  \n", false},     {"Title: Hall", false},   {"#@$.", false}, {"rRx", false},     {"solution", false},
    };
    for (const auto& [text, solution] : cases)
      EXPECT_EQ(IsSolutionText(text), solution) << text;

    // Both counts start at 9 so the checks show they were overwritten.
    std::uint32_t moves = 9;
    std::uint32_t pushes = 9;
    EXPECT_TRUE(CountPlainLetters("rRdL", moves, pushes));
    EXPECT_EQ(moves, 4u);
    EXPECT_EQ(pushes, 2u);
    // CountPlainLetters takes bare letters only; a count or a blank makes it return false.
    EXPECT_FALSE(CountPlainLetters("r2R", moves, pushes));
    EXPECT_FALSE(CountPlainLetters("r R", moves, pushes));
  }
}
