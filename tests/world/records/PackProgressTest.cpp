// A pack's progress and the level to play next; the last level played kept between runs; a
// brought solution checked on its level and kept only when it solves it.
#include "support/TempDirectory.h"
#include "world/level/LevelIdentity.h"
#include "world/records/CheckedSolution.h"
#include "world/records/LastPlayedLevel.h"
#include "world/records/MapBests.h"
#include "world/records/PackProgress.h"
#include "world/records/SolutionBook.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  std::vector<bool> Flags(const std::string& text)
  {
    return PackProgress::Read(text);
  }

  TEST(PackProgressTest, TheNextLevelIsTheNextUnsolvedWrappingThenSimplyTheNext)
  {
    const struct
    {
      const char* solved;
      std::size_t current;
      std::size_t next;
    } cases[] = {
      {"0000", 0, 1},  // the one after
      {"0110", 0, 3},  // solved ones passed over
      {"0111", 1, 0},  // wrapping to the pack's start
      {"1101", 3, 2},  // wrapping past the start
      {"1110", 3, 0},  // only this one was left: now all solved, the next in order
      {"1111", 3, 0},  // the last level of a solved pack: its first
      {"1111", 1, 2},
      {"0", 0, 0},     // a pack of one level
      {"1", 0, 0},
    };
    for (const auto& c : cases)
    {
      SCOPED_TRACE(std::string(c.solved) + " after " + std::to_string(c.current));
      std::vector<bool> solved = Flags(c.solved);
      // The level just completed counts as solved, as the completed screen counts it.
      solved[c.current] = true;
      EXPECT_EQ(PackProgress::NextLevel(solved, c.current), c.next);
    }
    EXPECT_EQ(PackProgress::NextLevel({}, 0), 0u) << "an empty pack answers without a fault";
  }

  TEST(PackProgressTest, FlagsTravelAsTextAndAllSolvedNeedsEveryOne)
  {
    const std::vector<bool> flags{true, false, true, true};
    EXPECT_EQ(PackProgress::Write(flags), "1011");
    EXPECT_EQ(PackProgress::Read("1011"), flags);
    EXPECT_EQ(PackProgress::Read("1x1?"), (std::vector<bool>{true, false, true, false}));
    EXPECT_FALSE(PackProgress::AllSolved(flags));
    EXPECT_TRUE(PackProgress::AllSolved(Flags("1111")));
  }

  TEST(PackProgressTest, ALevelsBestIsFoundByItsIdentityElseByItsFormerKey)
  {
    TempDirectory folder;
    MapBests bests((folder.Path() / "bests.bson").string());
    bests.Record("level:new", 30, 5);
    bests.Record("custom:old", 40, 6);
    ASSERT_TRUE(PackProgress::LevelBest(bests, "level:new", "custom:none").has_value());
    EXPECT_EQ(PackProgress::LevelBest(bests, "level:new", "custom:old")->moves, 30u) << "the identity first";
    EXPECT_EQ(PackProgress::LevelBest(bests, "level:other", "custom:old")->moves, 40u);
    EXPECT_FALSE(PackProgress::LevelBest(bests, "level:other", "").has_value());
  }

  TEST(LastPlayedLevelTest, IsKeptBetweenRunsAndADamagedFileIsNone)
  {
    TempDirectory folder;
    const std::string path = (folder.Path() / "high" / "last_level.bson").string();
    EXPECT_FALSE(LastPlayedLevel::Load(path).has_value()) << "none before any level was played";
    ASSERT_TRUE((LastPlayedLevel{"level:00ff", "pack \xC3\xA9t\xC3\xA9.txt"}.Save(path)));
    const std::optional<LastPlayedLevel> last = LastPlayedLevel::Load(path);
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->key, "level:00ff");
    EXPECT_EQ(last->fileName, "pack \xC3\xA9t\xC3\xA9.txt");

    std::ofstream(path, std::ios::binary | std::ios::trunc) << "not a record";
    EXPECT_FALSE(LastPlayedLevel::Load(path).has_value());
    EXPECT_TRUE(std::filesystem::exists(path + ".corrupt")) << "set aside for the player";
  }

  TEST(CheckedSolutionTest, OnlyASolutionThatSolvesIsKeptInTheBookAndTheBests)
  {
    TempDirectory folder;
    const TextLevel level = LevelText::Parse("#######\n#@ $ .#\n#######\n", "l.txt").levels.at(0);
    const std::string key = LevelIdentity::Of(level).key;
    SolutionBook book((folder.Path() / "solutions.bson").string());
    MapBests bests((folder.Path() / "bests.bson").string());

    const Rules::SolutionCheck wrong = CheckAndRecordSolution(level, "rRu", book, bests);
    EXPECT_EQ(wrong.fault, Rules::SolutionFault::Wall);
    EXPECT_EQ(wrong.faultMove, 3);
    const Rules::SolutionCheck unsolved = CheckAndRecordSolution(level, "rR", book, bests);
    EXPECT_EQ(unsolved.fault, Rules::SolutionFault::NotSolved);
    EXPECT_EQ(book.Find(key), nullptr);
    EXPECT_FALSE(bests.Find(key).has_value());
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "solutions.bson")) << "nothing written";

    // Written all in capitals, as some programs write solutions: the board decides.
    const Rules::SolutionCheck solved = CheckAndRecordSolution(level, "RRR", book, bests);
    ASSERT_TRUE(solved.Solved());
    EXPECT_EQ(solved.moves, 3);
    EXPECT_EQ(solved.pushes, 2);
    ASSERT_NE(book.Find(key), nullptr);
    EXPECT_EQ(LevelIdentity::Of(level).FromKeyOrientation(book.Find(key)->fewestMoves.letters), "rRR");
    ASSERT_TRUE(bests.Find(key).has_value());
    EXPECT_EQ(bests.Find(key)->moves, 3u);
    EXPECT_EQ(bests.Find(key)->pushes, 2u);
  }
}
