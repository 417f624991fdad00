// The level picker over a real "levels" folder: files and their levels in name order, the
// headings passed over, wrapping, scrolling in a long list, the messages of skipped levels,
// the chosen level handed to the play state with its map document and content key, and an
// empty or missing folder that offers nothing to choose.
#include "StateTestSupport.h"

#include "states/CustomLevelsState.h"
#include "world/import/LevelText.h"

#include <fstream>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  const std::string Sound = "#####\n#@$.#\n#####\n";

  class CustomLevelsStateTest : public ScreenTest
  {
  protected:
    void WriteLevels(const std::string& name, const std::string& text)
    {
      std::filesystem::create_directories(services.Folder() / "levels");
      std::ofstream(services.Folder() / "levels" / name) << text;
    }

    CustomLevelsState& StartPicker()
    {
      services.Start(StateTypes::CustomLevels);
      return Newest<CustomLevelsState>();
    }
  };

  // A file of that many levels, each titled by its number.
  std::string ManyLevels(int count)
  {
    std::string text;
    for (int level = 1; level <= count; ++level)
      text += "Title: Number " + std::to_string(level) + "\n" + Sound + "\n";
    return text;
  }
}

TEST_F(CustomLevelsStateTest, TheCursorPassesOverTheFileHeadingsAndWraps)
{
  WriteLevels("b.sok", "Title: Lone\n" + Sound + "\n#####\n#@$.\n#####\n");
  WriteLevels("a.txt", "Title: One\n" + Sound + "\nTitle: Two\n" + Sound);
  CustomLevelsState& picker = StartPicker();
  ASSERT_EQ(picker.GetRows().size(), 5u);
  EXPECT_EQ(picker.GetLibrary().Files()[0].fileName, "a.txt");
  EXPECT_EQ(picker.GetRows()[3].level, -1) << "b.sok's heading";
  EXPECT_EQ(picker.GetMessages(),
            (std::vector<std::string>{"b.sok, level 2, line 7: the outer wall is open next to cell 3,1"}));

  std::vector<int> visited{picker.GetNavigator().GetCurrentMenuItem()};
  for (int press = 0; press < 3; ++press)
  {
    services.KeyDown(SDL_SCANCODE_DOWN);
    visited.push_back(picker.GetNavigator().GetCurrentMenuItem());
  }
  services.ButtonDown(SDL_GAMEPAD_BUTTON_DPAD_UP);
  visited.push_back(picker.GetNavigator().GetCurrentMenuItem());
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 4, 1, 4}));
  EXPECT_TRUE(SoundPlaying());
  services.Render();
}

TEST_F(CustomLevelsStateTest, TheChosenLevelGoesToThePlayStateWithItsMapAndKey)
{
  WriteLevels("a.txt", "Title: One\n" + Sound + "\nTitle: Two\n#######\n#@ $ .#\n#######\n");
  CustomLevelsState& picker = StartPicker();
  services.KeyDown(SDL_SCANCODE_DOWN);
  services.ButtonDown(SDL_GAMEPAD_BUTTON_SOUTH);
  ASSERT_EQ(log.created.back(), StateTypes::Play);
  ASSERT_EQ(log.entered.size(), 1u);
  ASSERT_TRUE(log.entered[0].has_value());
  kelJSON::kelJSONData& data = *log.entered[0];
  EXPECT_EQ(data["State"].toString(), "CustomLevel");
  EXPECT_EQ(data["ContentKey"].toString(), LevelText::ContentKey(picker.GetLibrary().Files()[0].levels[1]));
  EXPECT_EQ(data["MapDocument"]["Name"].toString(), "Two");
  EXPECT_EQ(data["MapDocument"]["Width"].toString(), "7");

  services.KeyDown(SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(log.events, 1) << "the picker keeps no event from the screen above it";
}

TEST_F(CustomLevelsStateTest, ALongListScrollsWithTheCursor)
{
  WriteLevels("many.txt", ManyLevels(40));
  CustomLevelsState& picker = StartPicker();
  ASSERT_EQ(picker.GetRows().size(), 41u);
  EXPECT_EQ(picker.FirstVisibleRow(10), 0);
  for (int press = 0; press < 29; ++press)
    services.KeyDown(SDL_SCANCODE_DOWN);
  ASSERT_EQ(picker.GetNavigator().GetCurrentMenuItem(), 30);
  EXPECT_EQ(picker.FirstVisibleRow(10), 25);
  services.KeyDown(SDL_SCANCODE_UP);
  services.KeyDown(SDL_SCANCODE_UP);
  services.KeyDown(SDL_SCANCODE_UP);
  services.KeyDown(SDL_SCANCODE_DOWN);
  for (int press = 0; press < 12; ++press)
    services.KeyDown(SDL_SCANCODE_DOWN);
  EXPECT_EQ(picker.GetNavigator().GetCurrentMenuItem(), 40);
  EXPECT_EQ(picker.FirstVisibleRow(10), 31) << "the last rows fill the view";
  EXPECT_EQ(picker.FirstVisibleRow(50), 0) << "a list that fits does not scroll";
  services.Render();
}

TEST_F(CustomLevelsStateTest, WithoutLevelsThereIsNothingToChooseAndBackLeaves)
{
  CustomLevelsState& picker = StartPicker();
  EXPECT_TRUE(picker.GetRows().empty());
  EXPECT_TRUE(picker.GetMessages().empty()) << "a missing folder is no fault";
  services.Render();
  services.KeyDown(SDL_SCANCODE_DOWN);
  services.KeyDown(SDL_SCANCODE_RETURN);
  EXPECT_EQ(log.created.back(), StateTypes::CustomLevels) << "nothing was started";
  services.ButtonDown(SDL_GAMEPAD_BUTTON_EAST);
  EXPECT_TRUE(services.Manager().IsEmpty());
}
