// Levels in the common plain-text notation, as players trade them: a file of several levels
// reads into checked levels that the solver proves; the levels folder is read file by file;
// and the converter builds the shipped maps exactly as they are committed. The reader's
// refusals are tested with it, in tests/world/level.
#include "world/GameWorld.h"
#include "world/ImportedLevelSupport.h"

#include "kelJSON/kelJSONStream.h"
#include "world/import/CustomLevelLibrary.h"
#include "world/import/LevelConverter.h"
#include "world/import/LevelStyle.h"
#include "world/map/Map.h"

#include "world/rules/Replay.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  // Collects the titles in file order, so one vector comparison checks every title and a failure
  // prints all three side by side.
  std::vector<std::string> Titles(const LevelTextFile& file)
  {
    std::vector<std::string> titles;
    for (const TextLevel& level : file.levels)
      titles.push_back(level.title);
    return titles;
  }
}

TEST(LevelTextTest, AFileOfSeveralLevelsReadsWithItsTitlesLinesAndFacings)
{
  const LevelTextFile file = LevelText::Parse(ReadWhole(LevelPackPath()), "pack.txt");
  // Google Test evaluates the streamed message only when the expectation fails, so front() is
  // called only when the list is not empty.
  EXPECT_TRUE(file.messages.empty()) << file.messages.front();
  // The untitled third level still gets a title, "Level 3", taken from its place in the file.
  ASSERT_EQ(Titles(file), (std::vector<std::string>{"First Push", "Goal Start", "Level 3"}))
      << "a title before the grid, one after it, and none";
  EXPECT_EQ(file.levels[0].author, "Test team");
  // These line numbers are tied to the layout of pack.txt. Any edit to the fixture above a level
  // shifts them.
  EXPECT_EQ(file.levels[0].firstLine, 7);
  EXPECT_EQ(file.levels[1].firstLine, 12);
  EXPECT_EQ(file.levels[2].firstLine, 20);
  // The rows keep the notation's characters as written. Here '+' is the player standing on a goal.
  EXPECT_EQ(file.levels[1].rows[1], "#+     #");
  // One block is drawn on a goal. SettledBoard settles this case before solving.
  EXPECT_EQ(file.levels[1].CellsOf("*").size(), 1u);
  // Without a Facing line the player looks down the longest free line from the start.
  EXPECT_EQ(file.levels[0].facing, Rules::Direction::East);
  EXPECT_EQ(file.levels[1].facing, Rules::Direction::East);
  EXPECT_EQ(file.levels[2].facing, Rules::Direction::South);
}

TEST(LevelTextTest, TheSolverProvesEveryImportedLevel)
{
  const LevelTextFile file = LevelText::Parse(ReadWhole(LevelPackPath()), "pack.txt");
  ASSERT_EQ(file.levels.size(), 3u);
  for (const TextLevel& level : file.levels)
  {
    SCOPED_TRACE(level.title);
    // The same settled board feeds both Solve and Replay. This way the replay checks the solution
    // against exactly the position the solver searched.
    const Rules::Board board = SettledBoard(level);
    const Rules::SolveResult solved = Rules::Solve(board);
    ASSERT_EQ(solved.outcome, Rules::SolveResult::Outcome::Solved);
    // Replay shows that the returned letters really finish the level, apart from the solver's own
    // Solved outcome.
    EXPECT_TRUE(Rules::Replay(board, solved.solution).completed);
  }
}

TEST(LevelConverterTest, TheShippedLevelsBuildTheCommittedMapsByteForByte)
{
  const std::filesystem::path source(VELLMARCH_SOURCE_DIR);
  // The style is loaded once from the source tree and used for every level, as the converter would
  // use it for the shipped maps.
  const LevelStyle style = LevelStyle::Load((source / LevelStyle::DefaultPath).string());
  int levels = 0;
  for (const auto& entry : std::filesystem::directory_iterator(source / "tools" / "levels"))
  {
    // Only .txt files are converted. Anything else in the folder is skipped without counting.
    if (entry.path().extension() != ".txt")
      continue;
    SCOPED_TRACE(entry.path().string());
    const LevelTextFile file = LevelText::Parse(ReadWhole(entry.path()), entry.path().filename().string());
    ASSERT_TRUE(file.messages.empty());
    // Each shipped source file must hold exactly one level, because it pairs with exactly one map.
    ASSERT_EQ(file.levels.size(), 1u);
    // The map is found by the source's stem, so a.txt is compared with data/maps/a.json.
    const std::filesystem::path map = source / "data" / "maps" / (entry.path().stem().string() + ".json");
    // The comparison is on the whole text, so any change in member order, spacing or number
    // formatting fails.
    EXPECT_EQ(LevelConverter::Convert(file.levels[0], style), ReadWhole(map));
    ++levels;
  }
  // The count catches a level added or lost. Without it, an empty or missing-files folder would
  // pass with no comparisons made.
  EXPECT_EQ(levels, 24);
}

TEST(LevelConverterTest, AnImportedLevelLoadsAsAMapInTheShippedLook)
{
  GameWorld world;
  const LevelTextFile file = LevelText::Parse(ReadWhole(LevelPackPath()), "pack.txt");
  ASSERT_EQ(file.levels.size(), 3u);
  // Level 1 of the pack is "Goal Start", the level with a block already drawn on a goal.
  const std::string document = LevelConverter::Convert(file.levels[1], LevelStyle::Load(LevelStyle::DefaultPath));
  kelJSON::kelJSONData root;
  ASSERT_TRUE(kelJSON::kelJSONStream().ParseContent(document, root));

  Map map(&world.Context(), TicksPerSecond);
  ASSERT_TRUE(map.LoadFromDocument(1, "Goal Start", root, "data/base/", &world.Resources(), world.Actions(), 0));
  EXPECT_EQ(map.GetTitle(), "Goal Start");
  // In rows[1], "#+     #", the player is at column 1 of row 1. Columns become x and rows become
  // z, giving x = 1, z = 1.
  EXPECT_EQ(static_cast<int>(map.GetPlayer()->GetPosition().x), 1);
  EXPECT_EQ(static_cast<int>(map.GetPlayer()->GetPosition().z), 1);
  // 1 is the +x direction, matching the East facing read from the text.
  EXPECT_EQ(map.GetPlayer()->GetCameraDir(), 1) << "east";
  EXPECT_GE(map.GetPointLights().size(), 2u) << "torches, as on the shipped maps";
  EXPECT_FALSE(map.MapCompleted()) << "a block resting on a goal at the start does not count";
  // The block drawn on a goal is at column 4, row 2. Layer 1 of the tile grid holds it.
  const Shape* placed = map.GetWall(4, 2);
  ASSERT_NE(placed, nullptr) << "the block drawn on a goal";
  EXPECT_FALSE(map.GetTile(1, 4, 2)->mOnTarget) << "the shipped rule, until the play state settles it";
  // Settling is a separate call. Until it runs, the loaded map treats the block like any other.
  map.SettleBlocksOnGoals();
  EXPECT_TRUE(map.GetTile(1, 4, 2)->mOnTarget);
  EXPECT_EQ(placed->mColor, Map::GoalColor);
  EXPECT_FALSE(map.GetTile(1, 3, 2)->mOnTarget) << "a block beside the goal stays as it is";
  EXPECT_FALSE(map.MapCompleted()) << "one block still has its goal to reach";
  // The block on a goal sits in a sector of its own, seen from everywhere.
  EXPECT_GE(map.GetSectors().size(), 5u);
}

TEST(CustomLevelLibraryTest, TheFolderIsReadFileByFileAndEveryProblemNamed)
{
  TempDirectory folder;
  folder.Write("levels/pack.txt", ReadWhole(LevelPackPath()));
  // The upper-case extension is accepted. The second level has no '@', so only that level is
  // dropped, and its message names level 2 and its first line, 5.
  folder.Write("levels/b_more.SOK", "#####\n#@$.#\n#####\n\n#####\n# $.#\n#####\n");
  folder.Write("levels/c_notes.txt", "; only words here\n");
  // The grid in a .md file is skipped silently: it yields neither a file nor a message.
  folder.Write("levels/readme.md", "#####\n#@$.#\n#####\n");
  // A folder with a level extension is reported as unreadable rather than skipped.
  std::filesystem::create_directories(folder.Path() / "levels" / "d_folder.txt");
  // The file is one byte over MaxFileBytes, the smallest size that is refused.
  folder.Write("levels/e_big.sok", std::string(CustomLevelLibrary::MaxFileBytes + 1, '#'));

  const CustomLevelLibrary library = CustomLevelLibrary::Read(folder.Path() / "levels");
  // Only files that gave at least one level are kept, in name order, so b_more.SOK comes before
  // pack.txt.
  ASSERT_EQ(library.Files().size(), 2u);
  EXPECT_EQ(library.Files()[0].fileName, "b_more.SOK");
  EXPECT_EQ(library.Files()[0].levels.size(), 1u);
  EXPECT_EQ(library.Files()[1].fileName, "pack.txt");
  EXPECT_EQ(library.Files()[1].levels.size(), 3u);
  // The messages follow the file names in order. Each one names only the file, or the file, level
  // and line when a single level fails.
  EXPECT_EQ(library.Messages(), (std::vector<std::string>{
                                  "b_more.SOK, level 2, line 5: no player",
                                  "c_notes.txt: no level found",
                                  "d_folder.txt: the file cannot be read",
                                  "e_big.sok: the file is larger than 4 MB",
                                }));

  const CustomLevelLibrary none = CustomLevelLibrary::Read(folder.Path() / "missing");
  EXPECT_TRUE(none.Files().empty());
  // A missing folder is the normal state for a player who has made none, so it reads as empty and
  // quiet.
  EXPECT_TRUE(none.Messages().empty()) << "no folder, no custom levels, no message";
}
