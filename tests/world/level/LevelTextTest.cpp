// The one level reader and its checks, on their own: the shipped levels' headers, the
// players' notation, every refusal with its message, the size limit and the content key.
// The notation's many forms are played through in tests/world/import.
#include "world/level/LevelCheck.h"
#include "world/level/LevelText.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

using namespace Vellmarch;

namespace
{
  // A closed room of the given size with the player, a block and a goal in its first row.
  std::string Room(std::size_t width, std::size_t height)
  {
    // The first row is width cells long, and the second row is "#@$." (4 cells), width-5 spaces
    // and a "#", which is also width cells. The loop adds height-3 inner rows, so the room is
    // exactly height rows tall. This needs width of at least 5 and height of at least 3.
    std::string text = std::string(width, '#') + "\n#@$." + std::string(width - 5, ' ') + "#\n";
    for (std::size_t row = 2; row + 1 < height; ++row)
      text += "#" + std::string(width - 2, ' ') + "#\n";
    return text + std::string(width, '#') + "\n";
  }

  TEST(LevelTextTest, ReadsTheShippedLevelsHeaders)
  {
    const LevelTextFile file = LevelText::Parse("Name: The Hall\nAuthor: Vellmarch team\nFacing: West\nLight: 3,1\n"
                                                "Light: 4,1,255,200,120\n  #####\n  #@$.#\n  #####\n",
                                                "hall.txt");
    ASSERT_TRUE(file.messages.empty()) << file.messages.front();
    ASSERT_EQ(file.levels.size(), 1u);
    const TextLevel& level = file.levels[0];
    EXPECT_EQ(level.title, "The Hall");
    EXPECT_TRUE(level.ownTitle);
    EXPECT_EQ(level.author, "Vellmarch team");
    EXPECT_EQ(level.facing, Rules::Direction::West);
    ASSERT_EQ(level.lights.size(), 2u);
    EXPECT_FALSE(level.lights[0].color.has_value());
    EXPECT_EQ(level.lights[0].line, 4);
    EXPECT_EQ(level.lights[1].color, (std::array<std::uint8_t, 3>{255, 200, 120}));
    EXPECT_EQ(level.rows, (std::vector<std::string>{"  #####", "  #@$.#", "  #####"}));
    EXPECT_EQ(level.firstLine, 6);
  }

  // The byte order mark is dropped before "Name:" is read, and the "\r" is stripped from every
  // line, both header lines and grid rows.
  TEST(LevelTextTest, AcceptsWindowsLineEndsAndAByteOrderMark)
  {
    const LevelTextFile file =
        LevelText::Parse("\xEF\xBB\xBFName: Hall\r\nAuthor: Vellmarch team\r\nFacing: East\r\n#####\r\n#@$.#\r\n#####\r\n",
                         "hall.txt");
    ASSERT_EQ(file.levels.size(), 1u);
    EXPECT_EQ(file.levels[0].title, "Hall");
    EXPECT_EQ(file.levels[0].rows, (std::vector<std::string>{"#####", "#@$.#", "#####"}));
  }

  // A one-line "Comment:" in the first level must not open a block that runs on to the
  // second level's "Comment-End".
  TEST(LevelTextTest, ACommentLineAndACommentBlockLeaveBothLevelsWhole)
  {
    // Level Two's comment block holds "#####" and "#@#", which look like a grid. Reading them as
    // one would give a level with no goal, so the test expects them to stay inside the block until
    // "Comment-End".
    const LevelTextFile file = LevelText::Parse("Title: One\nComment: a short note\n#####\n#@$.#\n#####\n\n"
                                                "Title: Two\nComment:\nTwo rooms, one push.\n\n#####\n#@#\n"
                                                "Comment-End\n######\n#@ $.#\n######\n",
                                                "comments.txt");
    EXPECT_TRUE(file.messages.empty()) << file.messages.front();
    ASSERT_EQ(file.levels.size(), 2u);
    EXPECT_EQ(file.levels[0].title, "One");
    EXPECT_EQ(file.levels[0].rows, (std::vector<std::string>{"#####", "#@$.#", "#####"}));
    EXPECT_EQ(file.levels[1].title, "Two");
    EXPECT_EQ(file.levels[1].rows, (std::vector<std::string>{"######", "#@ $.#", "######"}));
  }

  // Each message names the file and the level's number, adds its title in quotes when it has one,
  // and gives the file line. Problems with the whole level point to the grid's first row, as with
  // the goal count. Cells are x,y from the grid's top-left, starting at 0, while character columns
  // start at 1: the 'x' at index 3 is column 4.
  TEST(LevelTextTest, EachRefusedLevelIsSkippedWithOneMessageNamingFileLevelAndLine)
  {
    const std::string sound = "#####\n#@$.#\n#####\n";
    const struct
    {
      const char* name;
      std::string text;
      std::string message;
    } cases[] = {
        {"no player", "#####\n# $.#\n#####\n", "bad.txt, level 1, line 1: no player"},
        {"two players", "#####\n#@$.#\n#@  #\n#####\n", "bad.txt, level 1, line 3: more than one player"},
        {"fewer blocks than goals", "######\n#@$..#\n######\n",
         "bad.txt, level 1, line 1: fewer blocks (1) than goals (2)"},
        {"no goal", "#####\n#@$ #\n#####\n", "bad.txt, level 1, line 1: no goal"},
        {"open border, titled", "Title: Leaky\n#####\n#@$. \n#####\n",
         "bad.txt, level 1 \"Leaky\", line 3: the outer wall is open next to cell 3,1"},
        {"short row", "#####\n#@$.\n#####\n", "bad.txt, level 1, line 2: the outer wall is open next to cell 3,1"},
        {"open at the bottom", "#####\n#@$.#\n# ###\n",
         "bad.txt, level 1, line 3: the outer wall is open next to cell 1,2"},
        {"unknown character", "#####\n#@$x#\n#####\n", "bad.txt, level 1, line 2: unknown character 'x' in column 4"},
        {"a tab", "#####\n#@$.\t#\n#####\n", "bad.txt, level 1, line 2: unknown character 0x09 in column 5"},
        {"goal out of reach", "#######\n#@$.#.#\n#$####\n#######\n",
         "bad.txt, level 1, line 2: the block or goal at cell 5,1 is out of the player's reach"},
        {"block outside the wall", "$#####\n #@$.#\n #####\n",
         "bad.txt, level 1, line 1: the block or goal at cell 0,0 is out of the player's reach"},
        {"wider than 256 cells", Room(257, 3), "bad.txt, level 1, line 1: wider than 256 cells"},
        {"taller than 256 cells", Room(6, 257), "bad.txt, level 1, line 257: taller than 256 cells"},
        {"the second of two levels", sound + "\n; next\n#####\n#@@.#\n#####\n",
         "bad.txt, level 2, line 7: more than one player"},
        {"a light outside", "Light: 7,1\n" + sound, "bad.txt, level 1, line 1: the Light at 7,1 is not inside the level"},
        {"a light on a wall", "Light: 0,0\n" + sound,
         "bad.txt, level 1, line 1: the Light at 0,0 is not inside the level"},
        {"two lights on one cell", "Light: 1,1\nLight: 1,1,9,9,9\n" + sound, "bad.txt, level 1, line 2: two Lights at 1,1"},
        {"a light without its row", "Light: 2\n" + sound,
         "bad.txt, level 1, line 1: a Light needs x,y or x,y,r,g,b (colours 0 to 255)"},
        {"a light colour past 255", "Light: 1,1,300,0,0\n" + sound,
         "bad.txt, level 1, line 1: a Light needs x,y or x,y,r,g,b (colours 0 to 255)"},
        {"a broken facing", "Facing: Up\n" + sound, "bad.txt, level 1, line 1: Facing must be North, East, South or West"},
        {"no grid at all", "Title: Nothing\n; but words\n", "bad.txt: no level found"},
    };
    for (const auto& badCase : cases)
    {
      SCOPED_TRACE(badCase.name);
      const LevelTextFile file = LevelText::Parse(badCase.text, "bad.txt");
      ASSERT_EQ(file.messages.size(), 1u);
      EXPECT_EQ(file.messages[0], badCase.message);
      // Only the two-level case begins with the sound level, so it alone keeps one level; every
      // other refused text yields none.
      EXPECT_EQ(file.levels.size(), badCase.text.starts_with(sound) ? 1u : 0u);
    }
  }

  // Exactly 256 cells, wide or tall, is still accepted, while 257 is refused above.
  TEST(LevelTextTest, LevelsOnTheSizeLimitAreKept)
  {
    const LevelTextFile wide = LevelText::Parse(Room(256, 3), "wide.txt");
    ASSERT_EQ(wide.levels.size(), 1u);
    EXPECT_EQ(wide.levels[0].Width(), 256);
    const LevelTextFile tall = LevelText::Parse(Room(6, 256), "tall.txt");
    ASSERT_EQ(tall.levels.size(), 1u);
    EXPECT_EQ(tall.levels[0].Height(), 256);
  }

  // The content key ignores the title, any lines before the level, trailing spaces on a row and
  // the file name. Unlike LevelIdentity, though, it tells a mirrored drawing apart: c.txt is
  // first's level drawn left to right.
  TEST(LevelTextTest, TheContentKeyFollowsTheRowsAlone)
  {
    const TextLevel first = LevelText::Parse("Title: A\n#####\n#@$.#\n#####\n", "a.txt").levels.at(0);
    const TextLevel renamed = LevelText::Parse("; elsewhere\n\nTitle: B\n#####\n#@$.#\n#####   \n", "b.sok").levels.at(0);
    const TextLevel other = LevelText::Parse("#####\n#.$@#\n#####\n", "c.txt").levels.at(0);
    EXPECT_TRUE(std::regex_match(LevelText::ContentKey(first), std::regex("custom:[0-9a-f]{16}")));
    EXPECT_EQ(LevelText::ContentKey(first), LevelText::ContentKey(renamed));
    EXPECT_NE(LevelText::ContentKey(first), LevelText::ContentKey(other));
    // Stored bests are filed under this key: it must never change for the same rows.
    EXPECT_EQ(LevelText::ContentKey(first), "custom:8b4b1afd0534a3cd");
  }

  // A missing file gives no levels and one message from Load. LoadSingle throws a LevelProblem
  // with that same reason.
  TEST(LevelTextTest, AFileThatCannotBeReadSaysSo)
  {
    const LevelTextFile file = LevelText::Load("no/such/folder/level.txt");
    EXPECT_TRUE(file.levels.empty());
    EXPECT_EQ(file.messages, std::vector<std::string>{"no/such/folder/level.txt: the file cannot be read"});
    try
    {
      LevelText::LoadSingle("no/such/folder/level.txt");
      FAIL() << "read";
    }
    catch (const LevelProblem& problem)
    {
      EXPECT_EQ(problem.reason, "no/such/folder/level.txt: the file cannot be read");
    }
  }

  // A level made by hand, as the game's view of a map is, goes through the same checks.
  TEST(LevelCheckTest, ALevelBuiltInCodeMeetsTheSameChecks)
  {
    // A message from LevelCheck alone carries no file, level or line prefix. Replacing the last
    // "#" of row 1 with a space leaves cell 4,1 open to the outside.
    TextLevel level;
    level.rows = {"#####", "#@$.#", "#####"};
    EXPECT_NO_THROW(LevelCheck::Check(level));
    level.rows[1] = "#@$. ";
    try
    {
      LevelCheck::Check(level);
      FAIL() << "accepted";
    }
    catch (const LevelProblem& problem)
    {
      EXPECT_EQ(problem.reason, "the outer wall is open next to cell 4,1");
    }
  }
}
