// A level's identity: the same level however it is drawn, turned, mirrored or decorated keeps
// its key, any change to what can be played gives another, and a solution kept in the key's
// orientation plays on every drawing of the level.
#include "world/level/LevelIdentity.h"
#include "world/rules/Board.h"
#include "world/rules/Replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

using namespace Vellmarch;

namespace
{
  // Hall is a 7 by 4 room with the player at 1,1, a block at 3,1, a goal at 5,1 and an inner wall
  // at 3,2. HallSolution traces as follows: "r" steps the player to 2,1. The first "R" pushes the
  // block to 4,1, and the second pushes it onto the goal at 5,1.
  const std::vector<std::string> Hall = {
      "#######",
      "#@ $ .#",
      "#  #  #",
      "#######",
  };
  // Solves Hall as drawn above.
  const std::string HallSolution = "rRR";

  // Every row, the last included, ends in a newline, so the text reads as one grid with nothing
  // after it.
  std::string Text(const std::vector<std::string>& rows)
  {
    std::string text;
    for (const std::string& row : rows)
      text += row + "\n";
    return text;
  }

  // This throws unless the reader gives exactly one level. A drawing the reader refuses then fails
  // the test with its text shown, instead of being handed on as an empty level.
  TextLevel Read(const std::string& text)
  {
    LevelTextFile file = LevelText::Parse(text, "identity.txt");
    if (file.levels.size() != 1)
      throw std::runtime_error("the reader refuses:\n" + text);
    return std::move(file.levels.front());
  }

  // The rows turned a quarter clockwise.
  std::vector<std::string> TurnedRight(const std::vector<std::string>& rows)
  {
    // Rows may be ragged: the sealed-pocket case has rows of 12, 11, 7 and 6 cells. The turned
    // grid therefore takes the longest row as its height, and spaces fill the cells that short
    // rows never reach.
    std::size_t width = 0;
    for (const std::string& row : rows)
      width = std::max(width, row.size());
    std::vector<std::string> turned(width, std::string(rows.size(), ' '));
    // The cell at x,y lands in row x, column height-1-y. In Hall, which is 4 rows tall, the player
    // at 1,1 moves to row 1, column 2.
    for (std::size_t y = 0; y < rows.size(); ++y)
      for (std::size_t x = 0; x < rows[y].size(); ++x)
        turned[x][rows.size() - 1 - y] = rows[y][x];
    return turned;
  }

  // Each row is reversed about its own length, so a short row is mirrored within itself rather
  // than against the longest row.
  std::vector<std::string> MirroredLeftRight(std::vector<std::string> rows)
  {
    for (std::string& row : rows)
      std::reverse(row.begin(), row.end());
    return rows;
  }

  std::vector<std::string> MirroredUpDown(std::vector<std::string> rows)
  {
    std::reverse(rows.begin(), rows.end());
    return rows;
  }

  struct DrawingCase
  {
    const char* what;
    std::string text;
  };

  TEST(LevelIdentityTest, EveryDrawingOfALevelHasItsKeyAndPlaysItsKeptSolution)
  {
    const LevelIdentity hall = LevelIdentity::Of(Read(Text(Hall)));
    EXPECT_TRUE(std::regex_match(hall.key, std::regex("level:[0-9a-f]{16}")));
    // kept is the solution carried into the key's orientation. Each drawing below maps it back
    // into its own orientation before replaying it, so one stored solution serves all of them.
    const std::string kept = hall.ToKeyOrientation(HallSolution);
    // Most cases are built from Hall by the helpers above. The sealed pocket holds a block already
    // on its goal where the player cannot reach it, and the test expects it to leave the key
    // unchanged.
    const std::vector<DrawingCase> cases = {
        {"renamed, with an author", "Title: Another Name\nAuthor: Someone\n" + Text(Hall)},
        {"moved right and down", "\n\n" + Text({"   #######", "   #@ $ .#", "   #  #  #", "   #######"})},
        {"floor as dashes", Text({"#######", "#@-$_.#", "#--#--#", "#######"})},
        {"mirrored left to right", Text(MirroredLeftRight(Hall))},
        {"mirrored top to bottom", Text(MirroredUpDown(Hall))},
        {"turned a quarter", Text(TurnedRight(Hall))},
        {"turned half", Text(TurnedRight(TurnedRight(Hall)))},
        {"turned three quarters and mirrored", Text(MirroredLeftRight(TurnedRight(TurnedRight(TurnedRight(Hall)))))},
        {"walls and a sealed pocket outside", Text({"#######   ##", "#@ $ .#   #", "#  #  #", "#######", " #####",
                                                    " ##*##", " #####"})},
        {"corners left out", Text({" ##### ", "#@ $ .#", "#  #  #", " ##### "})},
    };
    // Every drawing must give Hall's key. The kept solution, turned into this drawing's
    // orientation, must finish the level with no replay error and must turn back into exactly the
    // kept letters.
    for (const DrawingCase& c : cases)
    {
      SCOPED_TRACE(c.what);
      const TextLevel level = Read(c.text);
      const LevelIdentity identity = LevelIdentity::Of(level);
      EXPECT_EQ(identity.key, hall.key);
      const std::string solution = identity.FromKeyOrientation(kept);
      const Rules::ReplayResult replay = Rules::Replay(Rules::Board(level), solution);
      EXPECT_TRUE(replay.completed) << solution << ": " << replay.error;
      EXPECT_EQ(replay.error, "");
      EXPECT_EQ(identity.ToKeyOrientation(solution), kept);
    }
  }

  // Each case moves or adds a single thing that changes how the level plays, and each must give a
  // key that differs from Hall's.
  TEST(LevelIdentityTest, AnyChangeToWhatIsPlayedGivesAnotherKey)
  {
    const std::string hall = LevelIdentity::Of(Read(Text(Hall))).key;
    const std::vector<DrawingCase> cases = {
        {"a block moved one cell", Text({"#######", "#@  $.#", "#  #  #", "#######"})},
        {"the player moved one cell", Text({"#######", "# @$ .#", "#  #  #", "#######"})},
        {"a goal moved one cell", Text({"#######", "#@ $. #", "#  #  #", "#######"})},
        {"a wall moved one cell", Text({"#######", "#@ $ .#", "# #   #", "#######"})},
        {"a block more", Text({"#######", "#@ $ .#", "#  # $#", "#######"})},
    };
    for (const DrawingCase& c : cases)
    {
      SCOPED_TRACE(c.what);
      EXPECT_NE(LevelIdentity::Of(Read(c.text)).key, hall);
    }
  }

  // All eight codes must survive FromCode and Code unchanged, and Undo must reverse Apply for each
  // of the four directions.
  TEST(LevelIdentityTest, TheEightSymmetriesTurnEveryDirectionAndBack)
  {
    for (int code = 0; code < 8; ++code)
    {
      const GridSymmetry symmetry = GridSymmetry::FromCode(code);
      EXPECT_EQ(symmetry.Code(), code);
      for (const Rules::Direction direction : Rules::kClockwise)
      {
        EXPECT_EQ(symmetry.Undo(symmetry.Apply(direction)), direction) << code;
        // A symmetry keeps opposite ways opposite.
        EXPECT_EQ(symmetry.Apply(Rules::Opposite(direction)), Rules::Opposite(symmetry.Apply(direction))) << code;
      }
    }
    // Codes outside 0 to 7 are reduced modulo 8 to a value that is not negative: -1 becomes 7 and
    // 9 becomes 1.
    EXPECT_EQ(GridSymmetry::FromCode(-1).Code(), 7);
    EXPECT_EQ(GridSymmetry::FromCode(9).Code(), 1);
  }

  TEST(LevelIdentityTest, TheLargestLevelHasAnIdentity)
  {
    // The room is 256 cells wide: its second row is "#@$." (4 cells), then 251 spaces and a
    // closing "#". The loop adds rows 2 to 254, so with the two wall rows the room is 256 rows
    // tall, right on the reader's size limit.
    std::string room = std::string(256, '#') + "\n#@$." + std::string(251, ' ') + "#\n";
    for (int row = 2; row < 255; ++row)
      room += "#" + std::string(254, ' ') + "#\n";
    room += std::string(256, '#') + "\n";
    const LevelIdentity identity = LevelIdentity::Of(Read(room));
    // A Title header changes nothing in the key, even at this size.
    EXPECT_EQ(identity.key, LevelIdentity::Of(Read("Title: Big\n" + room)).key);
  }
}
