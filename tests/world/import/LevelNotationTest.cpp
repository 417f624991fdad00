// Levels written the ways the genre's files write them: floor as "-" or "_" anywhere in a
// row, sealed pockets of scenery, every kind of header, title and comment line, CRLF and
// lone CR line ends, trailing blanks and no final newline. Each fixture reads into one
// level with the expected board and title, converts into a map that loads and draws, and
// the solver's moves play it through to completion.
#include "world/GameWorld.h"
#include "world/ImportedLevelSupport.h"

#include "kelJSON/kelJSONStream.h"
#include "world/import/LevelConverter.h"
#include "world/import/LevelShape.h"
#include "world/import/LevelStyle.h"
#include "world/map/Map.h"

#include "world/rules/Direction.h"
#include "world/rules/Replay.h"

#include <gtest/gtest.h>

using namespace Vellmarch;
using namespace Vellmarch::Test;
using Utils::PlayerActionType;

namespace
{
  // Each case holds the name, which becomes the test name and the printed parameter, the input
  // text, the rows expected after reading, and the expected title.
  struct NotationCase
  {
    const char* name;
    std::string text;
    std::vector<std::string> rows;
    std::string title;
  };

  // The expected grid shared by the cases whose padding, line ends or headers must leave nothing
  // behind in the rows.
  const std::vector<std::string> SmallRoom = {"#####", "#@$.#", "#####"};

  // The expected rows show the reading rules. A '-' or '_' becomes a space wherever it stands, so
  // "-#####" reads as " #####". Padding and blanks at the end of a row are dropped, so "#####--"
  // reads as "#####". A level without a title gets "Level 1".
  const NotationCase Cases[] = {
    {"dashes at the start of rows", "-#####\n--#@$.#\n-#####\n", {" #####", "  #@$.#", " #####"}, "Level 1"},
    {"underscores at the start of rows", "_#####\n_#@$.#\n_#####\n", {" #####", " #@$.#", " #####"}, "Level 1"},
    {"padding in the middle of rows", "#######\n#@-$_.#\n#__-__#\n#######\n",
     {"#######", "#@ $ .#", "#     #", "#######"}, "Level 1"},
    {"padding at the end of rows", "#####--\n#@$.#__\n#####-_\n", SmallRoom, "Level 1"},
    {"rows of different lengths", "  ####\n###  #\n#@ $.#\n#  ###\n####\n",
     {"  ####", "###  #", "#@ $.#", "#  ###", "####"}, "Level 1"},
    {"a pocket with a block on a goal", "Title: Pocket\n#######\n#@$.#*#\n#######\n",
     {"#######", "#@$.#*#", "#######"}, "Pocket"},
    {"a pocket of empty floor", "#########\n#@$.#   #\n#   #   #\n#########\n",
     {"#########", "#@$.#   #", "#   #   #", "#########"}, "Level 1"},
    {"a pocket with blocks on goals and floor", "########\n#@ $.#*#\n#    # #\n######*#\n     ###\n",
     {"########", "#@ $.#*#", "#    # #", "######*#", "     ###"}, "Level 1"},
    {"headers of other programs", "Title: Headed\nAuthor: A. Maker\nDate: 2026\nDifficulty: 1\n#####\n#@$.#\n#####\n",
     SmallRoom, "Headed"},
    {"a comment block with blank and dashed lines and a drawing",
     "Comment:\nMade for the test.\n\n----------\n#####\n# @ #\n#####\nComment-End:\nTitle: Commented\n#####\n#@$.#\n#####\n",
     SmallRoom, "Commented"},
    {"a solution line in another notation", "Title: Solved\n#####\n#@$.#\n#####\nSolution: R\nSolution (moves): rRlL\n",
     SmallRoom, "Solved"},
    {"a quoted title line", "'Quoted Hall'\n#####\n#@$.#\n#####\n", SmallRoom, "Quoted Hall"},
    {"a number alone above a blank line", "; a pack\n17\n\n#####\n#@$.#\n#####\n", SmallRoom, "17"},
    {"a bare title line after the grid", "#####\n#@$.#\n#####\nBelow the Board\n", SmallRoom, "Below the Board"},
    {"dashed separators", "----------\n#####\n#@$.#\n#####\n----------\n", SmallRoom, "Level 1"},
    {"CRLF", "Title: Crlf\r\n#####\r\n#@$.#\r\n#####\r\n", SmallRoom, "Crlf"},
    {"lone CR", "Title: Cr\r#####\r#@$.#\r#####\r", SmallRoom, "Cr"},
    {"no final newline", "#####\n#@$.#\n#####", SmallRoom, "Level 1"},
    {"trailing blanks and tabs", "Title: Blanks  \n#####   \n#@$.# \t\n#####\t\n", SmallRoom, "Blanks"},
  };

  // Google Test finds this by argument-dependent lookup and prints only the name when a case
  // fails, not the whole level text.
  void PrintTo(const NotationCase& notation, std::ostream* out)
  {
    *out << notation.name;
  }

  class LevelNotationTest : public ::testing::TestWithParam<NotationCase>
  {
  protected:
    void TurnTo(Map& map, int facing)
    {
      // Adding 4 keeps the operand non-negative, since % keeps the sign of a negative left side.
      // Facing 0 from direction 3 gives (0 - 3 + 4) % 4 = 1.
      const int turns = (facing - map.GetPlayer()->GetCameraDir() + 4) % 4;
      // The difference is taken as a number of left turns. Three left turns become one right turn,
      // so from 1 to 0 (turns = 3) the player turns right once, and from 0 to 2 it turns left
      // twice.
      for (int turn = 0; turn < (turns == 3 ? 1 : turns); ++turn)
        Act(map, turns == 3 ? PlayerActionType::TurnRight : PlayerActionType::TurnLeft);
    }

    void Act(Map& map, PlayerActionType action)
    {
      // One update starts the pressed action. UpdateUntilIdle lets its animation finish, so the
      // next turn or step starts from a settled position and the map is checked at rest.
      world.Press(action);
      world.Update(map);
      world.UpdateUntilIdle(map);
    }

    // One world serves every action of a case, so the map, presses and updates all share its
    // context and resources.
    GameWorld world;
  };

  TEST_P(LevelNotationTest, ReadsImportsDrawsAndPlaysThrough)
  {
    const NotationCase& notation = GetParam();
    const LevelTextFile file = LevelText::Parse(notation.text, "notation.txt");
    // The streamed front() is evaluated only on failure, when the list holds at least one message.
    ASSERT_TRUE(file.messages.empty()) << file.messages.front();
    ASSERT_EQ(file.levels.size(), 1u);
    const TextLevel& level = file.levels[0];
    // Comparing the rows exactly checks that padding characters turned into spaces and that
    // trailing padding, blanks and line-end characters were removed.
    EXPECT_EQ(level.rows, notation.rows);
    EXPECT_EQ(level.title, notation.title);

    // Solving before converting checks that the level as read is playable, independent of the map
    // it becomes.
    const Rules::SolveResult solved = SolveLevel(level);
    ASSERT_EQ(solved.outcome, Rules::SolveResult::Outcome::Solved);

    const std::string document = LevelConverter::Convert(level, LevelStyle::Load(LevelStyle::DefaultPath));
    kelJSON::kelJSONData root;
    ASSERT_TRUE(kelJSON::kelJSONStream().ParseContent(document, root));
    Map map(&world.Context(), TicksPerSecond);
    ASSERT_TRUE(map.LoadFromDocument(1, level.title, root, "data/base/", &world.Resources(), world.Actions(), 0));
    // This settles blocks on goals as SettledBoard does for the solver, so the map and the solved
    // board start from the same placed blocks.
    map.SettleBlocksOnGoals();

    // The state the play state gives the map's program before the map draws.
    map.GetPlayerCamera()->SetFieldOfView(60.0f);
    map.GetProgram().Use();
    map.GetProgram().SetUniform("vlmTextureArray[0].textureArrayLayer", -1);
    map.GetProgram().SetUniform("vlmTextureArray[0].color", glm::vec4(255.0f));
    // The buffers are cleared first so the read frame holds only what this render drew.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    map.Render(map.GetProgram());
    // A single check after the render picks up an OpenGL error raised anywhere in setting up the
    // uniforms or drawing.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const std::vector<std::uint8_t> frame = world.GL().ReadFrame();
    // Any channel above 16 counts as a visible level. A frame that is entirely near-black fails.
    EXPECT_TRUE(std::any_of(frame.begin(), frame.end(), [](std::uint8_t channel) { return channel > 16; }))
      << "the view shows the level";

    for (const char letter : solved.solution)
    {
      const std::optional<Rules::Direction> direction = Rules::DirectionOfLetter(letter);
      // Letters with no direction are skipped and play no move.
      if (!direction)
        continue;
      // The map is checked before each letter, so a level that counts as completed too early fails
      // at the letter where it happens.
      ASSERT_FALSE(map.MapCompleted()) << "before the letter " << letter;
      // Each letter is played as the player would play it: turn to face its direction, then step
      // forward, which pushes a block in the way.
      TurnTo(map, Rules::CameraOf(*direction));
      Act(map, PlayerActionType::MoveForward);
    }
    EXPECT_TRUE(map.MapCompleted());
    // Matching the solver's push count shows each pushing letter pushed once on the map too.
    EXPECT_EQ(map.GetPlayer()->GetPushes(), static_cast<std::uint32_t>(solved.pushes));
  }

  // Google Test parameter names may hold only letters, digits and underscores. Other characters
  // are dropped and the next letter is capitalised, so "lone CR" becomes "LoneCR" and "dashes at
  // the start of rows" becomes "DashesAtTheStartOfRows". Names must stay distinct.
  std::string CaseName(const ::testing::TestParamInfo<NotationCase>& info)
  {
    std::string name;
    bool upper = true;
    for (const char c : std::string(info.param.name))
    {
      if (!std::isalnum(static_cast<unsigned char>(c)))
      {
        upper = true;
        continue;
      }
      name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
      upper = false;
    }
    return name;
  }

  INSTANTIATE_TEST_SUITE_P(EveryNotation, LevelNotationTest, ::testing::ValuesIn(Cases), CaseName);

  // Pockets are drawn in the level's look: floor and ceiling under them, the walls around
  // them show their faces, and a block on a goal there stands as placed.
  TEST(LevelPocketTest, PocketsAreDrawnAndTheirBlocksCountAsPlaced)
  {
    GameWorld world;
    // The pocket is the sealed space at columns 5 and 6 of rows 1 and 2, with the placed block at
    // 5,1.
    const LevelTextFile file = LevelText::Parse("########\n#@$.#* #\n#   #  #\n########\n", "pocket.txt");
    ASSERT_EQ(file.levels.size(), 1u);
    const TextLevel& level = file.levels[0];
    const LevelShape shape(level);
    // The pocket cells are listed row by row, left to right.
    EXPECT_EQ(shape.PocketCells(),
              (std::vector<LevelCell>{{5, 1}, {6, 1}, {5, 2}, {6, 2}}));
    // A pocket cell is not counted as inside the room the player can reach.
    EXPECT_FALSE(shape.IsInside({5, 1}));

    kelJSON::kelJSONData root;
    ASSERT_TRUE(kelJSON::kelJSONStream().ParseContent(
      LevelConverter::Convert(level, LevelStyle::Load(LevelStyle::DefaultPath)), root));
    Map map(&world.Context(), TicksPerSecond);
    ASSERT_TRUE(map.LoadFromDocument(1, level.title, root, "data/base/", &world.Resources(), world.Actions(), 0));
    map.SettleBlocksOnGoals();
    // Layer 0 at column 6, row 2 is floor inside the pocket. A type id of 0 there would mean no
    // tile was placed.
    EXPECT_NE(map.GetTile(0, 6, 2)->mTypeID, 0) << "floor under the pocket";
    ASSERT_NE(map.GetWall(5, 1), nullptr);
    EXPECT_TRUE(map.GetTile(1, 5, 1)->mOnTarget) << "the block in the pocket is placed";
    EXPECT_EQ(map.GetWall(5, 1)->mColor, Map::GoalColor);
    // Column 4 separates the room's goal at 3,1 from the pocket's block at 5,1.
    ASSERT_NE(map.GetWall(4, 1), nullptr) << "the wall between room and pocket";
    // Two meshes means the wall has one face toward the room and one toward the pocket.
    EXPECT_EQ(map.GetWall(4, 1)->GetMeshes().size(), 2u) << "its faces toward the room and toward the pocket";
  }

  TEST(LevelPocketTest, OnlyScenerySitsOutOfReach)
  {
    const struct
    {
      const char* name;
      std::string text;
      std::string message;
    } cases[] = {
      {"an unplaced block in a pocket", "#######\n#@$.#$#\n#######\n",
       "bad.txt, level 1, line 2: the block or goal at cell 5,1 is out of the player's reach"},
      {"an empty goal in a pocket", "#########\n#@$$.#.*#\n#########\n",
       "bad.txt, level 1, line 2: the block or goal at cell 6,1 is out of the player's reach"},
      {"a placed block outside the walls", "#####  \n#@$.# *\n#####  \n",
       "bad.txt, level 1, line 2: the block or goal at cell 6,1 is out of the player's reach"},
    };
    for (const auto& badCase : cases)
    {
      SCOPED_TRACE(badCase.name);
      // In every case the text is a single level, and the reported line is 2 because the offending
      // cell is on the file's second line.
      const LevelTextFile file = LevelText::Parse(badCase.text, "bad.txt");
      // The whole level is refused, not just the bad cell.
      EXPECT_TRUE(file.levels.empty());
      // In the second case the first cell found out of reach is named, the empty goal at 6,1, not
      // the placed block beside it at 7,1. In the third case the '*' at index 6 lies beyond the
      // walls.
      EXPECT_EQ(file.messages, std::vector<std::string>{badCase.message});
    }
  }

  // Without a Facing line the player looks down the longest free line from the start, in
  // each of the four directions, north first on a tie.
  TEST(LevelFacingTest, TheOpenestLineGivesTheFacing)
  {
    // The camera numbers follow the game's facing: 0 is +z (south, since rows grow in z), 1 is +x,
    // 2 is -z, and 3 is -x. In the first case the line north runs three cells, so blocks and goals
    // count as free. In the last case each of the four lines is one cell long, and the tie goes to
    // north.
    const struct
    {
      std::vector<std::string> rows;
      std::string facing;
      int cameraDir;
    } cases[] = {
      {{"#####", "# . #", "# $ #", "#   #", "# @ #", "#####"}, "North", 2},
      {{"#######", "#@  $.#", "#######"}, "East", 1},
      {{"#####", "# @ #", "#   #", "# $ #", "# . #", "#####"}, "South", 0},
      {{"#######", "#.$  @#", "#######"}, "West", 3},
      {{"#####", "#   #", "#.@$#", "#   #", "#####"}, "North", 2},
    };
    // One world is reused to load all five maps in turn.
    GameWorld world;
    for (const auto& facingCase : cases)
    {
      std::string text;
      for (const std::string& row : facingCase.rows)
        text += row + "\n";
      SCOPED_TRACE(text);
      const LevelTextFile file = LevelText::Parse(text, "facing.txt");
      ASSERT_EQ(file.levels.size(), 1u);
      EXPECT_EQ(Rules::NameOf(file.levels[0].facing), facingCase.facing);
      kelJSON::kelJSONData root;
      ASSERT_TRUE(kelJSON::kelJSONStream().ParseContent(
        LevelConverter::Convert(file.levels[0], LevelStyle::Load(LevelStyle::DefaultPath)), root));
      Map map(&world.Context(), TicksPerSecond);
      ASSERT_TRUE(map.LoadFromDocument(1, "facing", root, "data/base/", &world.Resources(), world.Actions(), 0));
      // The camera direction checks that the facing read from the text survives conversion into
      // the map document.
      EXPECT_EQ(map.GetPlayer()->GetCameraDir(), facingCase.cameraDir);
    }
  }

  // The title shown on the completed screen: the level's own, else its file and number.
  TEST(LevelNameTest, ALevelIsNamedByItsTitleOrItsFileAndNumber)
  {
    const LevelTextFile file = LevelText::Parse("Title: Named\n#####\n#@$.#\n#####\n\n#####\n#@$.#\n#####\n", "two.txt");
    ASSERT_EQ(file.levels.size(), 2u);
    // A level with a Title line is named by it.
    EXPECT_EQ(LevelText::DisplayName(file.levels[0], "two.txt"), "Named");
    // The second level has no title. It is named by its file and its number, counting from 1, and
    // not by the default "Level 2" that its title field holds.
    EXPECT_EQ(LevelText::DisplayName(file.levels[1], "two.txt"), "two.txt, level 2");
  }
}
