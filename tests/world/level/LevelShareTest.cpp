// Levels shared as text with their solutions: what is written is read back by the one level
// reader as the same level and its solution solves it; pasted text gives its levels with the
// solutions written under them, or a solution alone.
#include "world/level/LevelShare.h"
#include "world/rules/Board.h"
#include "world/rules/SolutionNotation.h"

#include <gtest/gtest.h>

#include <string>

using namespace Vellmarch;

namespace
{
  // This throws unless the reader gives exactly one level, so a refused level fails the test with
  // its text.
  TextLevel ReadOne(const std::string& text)
  {
    LevelTextFile file = LevelText::Parse(text, "share.txt");
    if (file.levels.size() != 1)
      throw std::runtime_error("the reader refuses:\n" + text);
    return std::move(file.levels.front());
  }

  TEST(LevelShareTest, AWrittenLevelReadsBackAsItselfWithItsSolution)
  {
    const TextLevel level = ReadOne("Title: Long Walk\nAuthor: Tester\n  #######\n  #@ $ .#\n  #     #\n  #######\n");
    // Longer than a line: walks back and forth before the two pushes.
    std::string solution;
    // Each "du" steps into the open row below and back, ending where it began. Forty of them give
    // 80 moves, and "rRR" adds 3, which makes the 83 moves and 2 pushes the header below must
    // report.
    for (int walk = 0; walk < 40; ++walk)
      solution += "du";
    solution += "rRR";
    const std::string text = LevelShare::Write(level, solution);
    EXPECT_NE(text.find("Solution (83 moves, 2 pushes)\n"), std::string::npos) << text;
    // rfind with a start position of 0 only matches at the very beginning, so this checks that the
    // written text opens with the title and author.
    EXPECT_EQ(text.rfind("Title: Long Walk\nAuthor: Tester\n", 0), 0u) << text;

    // The plain level reader must accept the shared text with no messages and exactly one level,
    // which means the solution lines written under the grid are not taken for anything it refuses.
    const LevelTextFile file = LevelText::Parse(text, "copied.txt");
    ASSERT_TRUE(file.messages.empty()) << file.messages.front();
    ASSERT_EQ(file.levels.size(), 1u);
    EXPECT_EQ(file.levels[0].rows, level.rows);
    EXPECT_EQ(file.levels[0].title, level.title);
    EXPECT_EQ(file.levels[0].author, level.author);

    const SharedText shared = LevelShare::Read(text, "copied.txt");
    ASSERT_EQ(shared.levels.size(), 1u);
    EXPECT_FALSE(shared.solutionAlone.has_value());
    EXPECT_TRUE(shared.messages.empty());
    EXPECT_EQ(shared.levels[0].level.rows, level.rows);
    EXPECT_EQ(shared.levels[0].solution, solution);
    // Replaying the read solution must solve the level and return the same letters that were
    // written.
    const Rules::SolutionCheck check = Rules::CheckSolution(Rules::Board(shared.levels[0].level), shared.levels[0].solution);
    EXPECT_TRUE(check.Solved());
    EXPECT_EQ(check.letters, solution);

    // Without a solution only the level is written.
    EXPECT_EQ(LevelShare::Write(level, ""), "Title: Long Walk\nAuthor: Tester\n  #######\n  #@ $ .#\n  #     #\n  #######\n");
  }

  TEST(LevelShareTest, PastedTextGivesEachLevelTheSolutionWrittenUnderIt)
  {
    const std::string text = "; two levels from a forum post\n"
                             "Title: First\n#######\n#@ $ .#\n#######\n\n"
                             "Solution: r2R\n\n"
                             "Title: Second\n######\n#@$ .#\n#    #\n######\n\n"
                             "solution (12 moves, 2 pushes):\n"
                             "RR\n\n"
                             "Title: Third\n#####\n#@$.#\n#####\n\n"
                             "Title: Broken\n#####\n#@$x#\n#####\n\n"
                             "Solution\nR\n";
    const SharedText shared = LevelShare::Read(text, "post.txt");
    ASSERT_EQ(shared.levels.size(), 3u);
    EXPECT_EQ(shared.levels[0].level.title, "First");
    EXPECT_EQ(shared.levels[0].solution, "r2R");
    // Only "RR" is taken, even though the header line above it claims 12 moves.
    EXPECT_EQ(shared.levels[1].solution, "RR");
    EXPECT_TRUE(Rules::CheckSolution(Rules::Board(shared.levels[1].level), shared.levels[1].solution).Solved());
    EXPECT_EQ(shared.levels[2].solution, "") << "the last solution follows a level the reader skipped";
    ASSERT_EQ(shared.messages.size(), 2u);
    EXPECT_NE(shared.messages[0].find("unknown character"), std::string::npos) << shared.messages[0];
    EXPECT_EQ(shared.messages[1], "post.txt, line 28: the solution follows no level it could belong to");
  }

  TEST(LevelShareTest, TextOfMovesAloneIsASolutionAlone)
  {
    // Each pair gives pasted text and the solution expected from it. Bare moves are kept as given,
    // line ends included. A "Solution:" header line is dropped and the lines under it are joined,
    // so "rR" and "R" become "rRR".
    const std::vector<std::pair<std::string, std::string>> alone = {
        {"rRR", "rRR"},
        {"r2R\r\n", "r2R\r\n"},
        {"3(rd)\nUL\n", "3(rd)\nUL\n"},
        {"Solution:\nrR\nR\n", "rRR"},
    };
    for (const auto& [text, solution] : alone)
    {
      const SharedText shared = LevelShare::Read(text, "clip.txt");
      EXPECT_TRUE(shared.levels.empty()) << text;
      ASSERT_TRUE(shared.solutionAlone.has_value()) << text;
      EXPECT_EQ(*shared.solutionAlone, solution);
    }
    // Prose, a bare number and empty text give no solution alone.
    for (const std::string text : {"hello there", "12", ""})
      EXPECT_FALSE(LevelShare::Read(text, "clip.txt").solutionAlone.has_value()) << text;
  }
}
