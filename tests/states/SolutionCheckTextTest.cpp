// A checked solution in the player's words, in every language the game ships: solved with its
// counts, failing at a move with its reason, or leaving the level unsolved.
#include "states/SolutionCheckText.h"
#include "support/TempDirectory.h"
#include "text/LocalizationManager.h"
#include "world/level/LevelText.h"
#include "world/rules/Board.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vellmarch;

namespace
{
  // Relative to the source tree, which the fixture makes the working directory before the language
  // list is read.
  const std::string ListPath = "data/base/localizations/languages.json";

  // The game's own language files, read from the source tree.
  class SolutionCheckTextTest : public ::testing::Test
  {
  protected:
    // Members are built in declaration order, so the working directory is changed before texts is
    // constructed and before Init reads the list.
    Vellmarch::Test::ScopedWorkingDirectory workingDirectory{VELLMARCH_SOURCE_DIR};
    LocalizationManager texts;
  };

  // One row holding the player, a gap, a block, a gap and a goal, so "rRR" steps once and pushes
  // twice, solving it in 3 moves with 2 pushes.
  Rules::SolutionCheck Check(const std::string& solution)
  {
    const LevelTextFile file = LevelText::Parse("#######\n#@ $ .#\n#######\n", "hall.txt");
    return Rules::CheckSolution(Rules::Board(file.levels.at(0)), solution);
  }

  TEST_F(SolutionCheckTextTest, SaysWhatTheCheckFoundInEnglish)
  {
    texts.Init(ListPath, "english");
    // "ru" turns up into the top wall at move 2; "rRRr" has a fourth move after the level was
    // solved by the third; the last case is refused at move 1 on its length.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"rRR", "Solution checked: 3 moves, 2 pushes"},
        {"rR", "The level is not solved after the solution's 2 moves."},
        {"ru", "The solution fails at move 2: it walks into a wall."},
        {"rRx", "The solution fails at move 3: that is not a move letter."},
        {"rRRr", "The solution fails at move 4: the level is already solved."},
        {"4000001r", "The solution fails at move 1: the solution is too long."},
    };
    // The solution is streamed into each failure so the message names the case that broke.
    for (const auto& [solution, said] : cases)
      EXPECT_EQ(SolutionCheckText(texts, Check(solution)), said) << solution;
  }

  // Every fault has its words in every language, and the counts and the move are put in.
  TEST_F(SolutionCheckTextTest, EveryLanguageHasEveryText)
  {
    texts.Init(ListPath, "english");
    const std::vector<Rules::SolutionFault> faults = {
        Rules::SolutionFault::InvalidLetter, Rules::SolutionFault::TooLong,       Rules::SolutionFault::Wall,
        Rules::SolutionFault::BlockStuck,    Rules::SolutionFault::NoBlockToPush, Rules::SolutionFault::StepIntoBlock,
        Rules::SolutionFault::AfterSolved};
    // Five languages are expected, so adding or dropping one makes the test fail until this count
    // is changed.
    ASSERT_EQ(texts.GetLanguages().size(), 5u);
    for (const LocalizationManager::Language& language : texts.GetLanguages())
    {
      SCOPED_TRACE(language.first);
      texts.SetLanguageID(language.first);
      // Only the counts are set, and the result is checked as the solved text, so a default check
      // counts as solved.
      Rules::SolutionCheck check;
      check.moves = 417;
      check.pushes = 93;
      const std::string solved = SolutionCheckText(texts, check);
      EXPECT_NE(solved.find("417"), std::string::npos) << solved;
      EXPECT_NE(solved.find("93"), std::string::npos) << solved;
      // The unsolved text is only checked for the move count, as faultMove is not set yet.
      check.fault = Rules::SolutionFault::NotSolved;
      EXPECT_NE(SolutionCheckText(texts, check).find("417"), std::string::npos);
      // 418 differs from the 417 moves, so finding it proves the fault's move is put in rather
      // than the count.
      check.faultMove = 418;
      for (const Rules::SolutionFault fault : faults)
      {
        check.fault = fault;
        const std::string failed = SolutionCheckText(texts, check);
        EXPECT_NE(failed.find("418"), std::string::npos) << failed;
        // A '[' left in the text would be a placeholder such as [MOVES] that this language did not
        // fill.
        EXPECT_EQ(failed.find('['), std::string::npos) << failed;
      }
    }
  }
}
