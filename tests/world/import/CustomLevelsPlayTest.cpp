// The players' own levels played as a player would: the main menu's "Custom levels" opens
// the picker over the files of the "levels" folder, each level of the fixture file is chosen,
// played through with the solver's moves and completed, and the picker shows again; a level
// left from the pause menu returns there too. The save game and the highscore stay as they
// were, byte for byte. Screenshots of the picker and an imported level land in the build tree.
#include "world/GameSession.h"
#include "world/ImportedLevelSupport.h"

#include "states/CustomLevelsState.h"
#include "states/IngameState.h"
#include "states/MainMenuState.h"
#include "states/MapCompletedState.h"
#include "states/PlayState.h"
#include "world/level/LevelIdentity.h"
#include "world/map/Map.h"
#include "world/records/MapBests.h"
#include "world/records/SaveGameFiles.h"
#include "text/LocalizationManager.h"

#include <algorithm>

#include <SDL3/SDL_clipboard.h>

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  constexpr int CustomLevelsItem = 2;
  constexpr int BackToLevelsItem = 3;

  class CustomLevelsPlayTest : public GameSession
  {
  protected:
    CustomLevelsState& OpenPicker()
    {
      services.Start(StateTypes::MainMenu);
      MainMenuState& menu = Top<MainMenuState>();
      for (int press = 0; menu.GetNavigator().GetCurrentMenuItem() != CustomLevelsItem && press < 10; ++press)
        services.KeyDown(SDL_SCANCODE_DOWN);
      services.KeyDown(SDL_SCANCODE_RETURN);
      return Top<CustomLevelsState>();
    }

    // Moves the picker's cursor to the row and chooses it: the level is on.
    void Choose(CustomLevelsState& picker, int row)
    {
      for (int press = 0; picker.GetNavigator().GetCurrentMenuItem() != row && press < 20; ++press)
        services.ButtonDown(SDL_GAMEPAD_BUTTON_DPAD_DOWN);
      ASSERT_EQ(picker.GetNavigator().GetCurrentMenuItem(), row);
      services.ButtonDown(SDL_GAMEPAD_BUTTON_SOUTH);
      ASSERT_TRUE(Play().IsCustomLevel());
    }
  };
}

TEST_F(CustomLevelsPlayTest, EachLevelIsPlayedThroughAndEndsBackInThePickerLeavingTheGameFilesAlone)
{
  const std::filesystem::path folder = services.Folder();
  std::filesystem::create_directories(folder / "levels");
  std::filesystem::copy_file(LevelPackPath(), folder / "levels" / "pack.txt");
  std::ofstream(folder / "levels" / "broken.sok") << "#####\n#@$x#\n#####\n";
  // A game in progress and a highscore, which custom levels must leave as they are.
  std::filesystem::create_directories(folder / "save");
  std::filesystem::create_directories(folder / "high");
  SaveGameFiles::WriteProgress({3, "Ann", 40, 12, 0, 0, false});
  const std::string save = ReadWhole(folder / "save" / "game.vlms");
  const std::string high = ReadWhole(folder / "high" / "score.vlmhs");

  CustomLevelsState& picker = OpenPicker();
  ASSERT_EQ(picker.GetRows().size(), 5u) << "the file's heading, its three levels and the paste entry";
  EXPECT_EQ(picker.GetNavigator().GetCurrentMenuItem(), 1) << "the first pack opens on its first level";
  EXPECT_EQ(picker.GetMessages(),
            (std::vector<std::string>{"broken.sok, level 1, line 2: unknown character 'x' in column 4"}));
  EXPECT_TRUE(SaveScreenshot("custom_levels_picker"));

  const LevelTextFile pack = LevelText::Parse(ReadWhole(LevelPackPath()), "pack.txt");
  ASSERT_EQ(pack.levels.size(), 3u);
  for (std::size_t level = 0; level < pack.levels.size(); ++level)
  {
    const TextLevel& text = pack.levels[level];
    SCOPED_TRACE(text.title);
    Choose(picker, static_cast<int>(level) + 1);
    EXPECT_EQ(Play().GetCustomLevelKey(), LevelIdentity::Of(text).key);
    EXPECT_EQ(CurrentMap().GetTitle(), text.title);
    if (level == 1)
    {
      EXPECT_TRUE(SaveScreenshot("custom_level"));
    }
    const Rules::SolveResult solved = SolveLevel(text);
    ASSERT_EQ(solved.outcome, Rules::SolveResult::Outcome::Solved);
    PlayLetters(solved.solution);
    ASSERT_TRUE(CurrentMap().MapCompleted());
    EXPECT_EQ(CurrentMap().GetPlayer()->GetPushes(), static_cast<std::uint32_t>(solved.pushes));
    const std::uint32_t moves = CurrentMap().GetPlayer()->GetMoves();
    services.Update();
    // Named by its title, or by its file and number when it has none: not "Map 1".
    EXPECT_EQ(Top<MapCompletedState>().GetData().levelName, level == 2 ? "pack.txt, level 3" : text.title);
    if (level == 2)
    {
      EXPECT_TRUE(SaveScreenshot("custom_level_completed"));
    }
    // Its bests are kept under the level's identity.
    MapBests bests;
    bests.Load();
    const std::optional<MapBests::Best> best = bests.Find(LevelIdentity::Of(text).key);
    ASSERT_TRUE(best.has_value());
    EXPECT_EQ(best->pushes, static_cast<std::uint32_t>(solved.pushes));
    EXPECT_EQ(best->moves, moves);
    // Back to the list; Return would go on with the pack's next level.
    services.KeyDown(SDL_SCANCODE_ESCAPE);
    services.Update();
    ASSERT_EQ(Find<CustomLevelsState>(), &picker);
    EXPECT_EQ(&Top<CustomLevelsState>(), &picker);
    EXPECT_EQ(Find<PlayState>(), nullptr);
    EXPECT_TRUE(picker.IsSolved(0, level)) << "marked solved on the way back";
    EXPECT_EQ(picker.CountText(0), std::to_string(level + 1) + " / 3");
  }

  // Left from the pause menu, a level ends back in the picker as well.
  Choose(picker, 1);
  services.KeyDown(SDL_SCANCODE_ESCAPE);
  ASSERT_NE(Find<IngameState>(), nullptr);
  IngameState& pause = Top<IngameState>();
  EXPECT_EQ(pause.GetGUI().mWidgets[BackToLevelsItem]->labelID, "BackToLevels");
  for (int press = 0; pause.GetNavigator().GetCurrentMenuItem() != BackToLevelsItem && press < 10; ++press)
    services.KeyDown(SDL_SCANCODE_DOWN);
  services.KeyDown(SDL_SCANCODE_RETURN);
  ASSERT_EQ(Find<PlayState>(), nullptr);
  EXPECT_EQ(&Top<CustomLevelsState>(), &picker);

  services.KeyDown(SDL_SCANCODE_ESCAPE);
  Top<MainMenuState>();
  EXPECT_EQ(ReadWhole(folder / "save" / "game.vlms"), save);
  EXPECT_EQ(ReadWhole(folder / "high" / "score.vlmhs"), high);
}

// A level pasted in the picker is stored, chosen and played through like any other.
TEST_F(CustomLevelsPlayTest, APastedLevelIsPlayedThrough)
{
  const std::string text = "'Pasted Hall'\r\n--#######\r\n--#@-$-.#\r\n--#__*__#\r\n--#######";
  OpenPicker();
  ASSERT_TRUE(SDL_SetClipboardText(text.c_str()));
  services.KeyDownWith(SDL_SCANCODE_V, SDL_KMOD_RCTRL, SDLK_V);
  services.Update();
  CustomLevelsState& picker = Top<CustomLevelsState>();
  EXPECT_EQ(CountBuilt(StateTypes::CustomLevels), 2) << "a picker that read the folder anew";
  ASSERT_EQ(picker.GetLibrary().Files().size(), 1u);
  const TextLevel& level = picker.GetLibrary().Files()[0].levels.at(0);
  EXPECT_EQ(level.title, "Pasted Hall");
  EXPECT_TRUE(SaveScreenshot("pasted_level_picker"));

  services.KeyDown(SDL_SCANCODE_RETURN);
  ASSERT_TRUE(Play().IsCustomLevel());
  EXPECT_TRUE(SaveScreenshot("pasted_level"));
  const Rules::SolveResult solved = SolveLevel(level);
  ASSERT_EQ(solved.outcome, Rules::SolveResult::Outcome::Solved);
  // A restart builds the level again from its text.
  PlayLetters(solved.solution.substr(0, 2));
  ASSERT_GT(CurrentMap().GetPlayer()->GetMoves(), 0u);
  Act(Utils::PlayerActionType::RestartMap);
  EXPECT_EQ(CurrentMap().GetPlayer()->GetMoves(), 0u);
  EXPECT_EQ(CurrentMap().GetTitle(), "Pasted Hall");
  PlayLetters(solved.solution);
  ASSERT_TRUE(CurrentMap().MapCompleted());
  services.Update();
  EXPECT_EQ(Top<MapCompletedState>().GetData().levelName, "Pasted Hall");
}

// The largest level loads and plays from the picker: a walled 256 x 256 room.
TEST_F(CustomLevelsPlayTest, TheLargestRoomLoadsAndIsDrawn)
{
  const std::filesystem::path folder = services.Folder() / "levels";
  std::filesystem::create_directories(folder);
  std::string room = std::string(256, '#') + "\n#@$." + std::string(251, ' ') + "#\n";
  for (int row = 2; row < 255; ++row)
    room += "#" + std::string(254, ' ') + "#\n";
  room += std::string(256, '#') + "\n";
  std::ofstream(folder / "room.txt") << "Title: Great Room\n" << room;

  OpenPicker();
  services.KeyDown(SDL_SCANCODE_RETURN);
  ASSERT_TRUE(Play().IsCustomLevel());
  EXPECT_EQ(CurrentMap().GetTitle(), "Great Room");
  EXPECT_TRUE(SaveScreenshot("largest_room"));
  PlayLetters("R");
  EXPECT_TRUE(CurrentMap().MapCompleted());
}

// Next level goes on through the pack: the next unsolved level after the one solved, wrapping
// to the start, and when every level is solved the screen says so and offers the next in order.
TEST_F(CustomLevelsPlayTest, NextLevelGoesOnThroughThePackUntilItIsSolved)
{
  const std::filesystem::path folder = services.Folder() / "levels";
  std::filesystem::create_directories(folder);
  const std::string levels[] = {"#####\n#@$.#\n#####\n", "#######\n#@ $ .#\n#######\n",
                                "########\n#@ $  .#\n########\n"};
  const std::string solutions[] = {"R", "rRR", "rRRR"};
  std::ofstream(folder / "trio.txt") << "Trio\n\nOne\n" << levels[0] << "\nTwo\n" << levels[1] << "\nThree\n" << levels[2];
  const auto keyOf = [&levels](int index)
  { return LevelIdentity::Of(LevelText::Parse(levels[index], "x.txt").levels.at(0)).key; };

  CustomLevelsState& picker = OpenPicker();
  Choose(picker, 2);
  // Two, then Three (the next unsolved), then One (wrapping), then the pack is solved.
  const struct
  {
    int playing;
    std::size_t next;
    bool allSolved;
  } steps[] = {{1, 2, false}, {2, 0, false}, {0, 1, true}};
  for (const auto& step : steps)
  {
    SCOPED_TRACE(step.playing);
    ASSERT_EQ(Play().GetCustomLevelKey(), keyOf(step.playing));
    PlayLetters(solutions[step.playing]);
    ASSERT_TRUE(CurrentMap().MapCompleted());
    services.Update();
    MapCompletedState& completed = Top<MapCompletedState>();
    ASSERT_TRUE(completed.GetPack().has_value());
    EXPECT_EQ(completed.GetPack()->next, step.next);
    EXPECT_EQ(completed.GetHelperID(), "PackLevelCompletedScreenHelp");
    const std::vector<std::string> lines = completed.BestLines();
    const std::string allSolved = services.Context().localizationManager->GetString("PackProgress", "AllSolved");
    EXPECT_EQ(std::find(lines.begin(), lines.end(), allSolved) != lines.end(), step.allSolved);
    if (step.allSolved)
    {
      EXPECT_TRUE(SaveScreenshot("pack_solved"));
      break;
    }
    services.KeyDown(SDL_SCANCODE_RETURN);
    // The screen goes, the play state goes, and the picker starts the next level.
    for (int update = 0; update < 4 && (Find<MapCompletedState>() || !Find<PlayState>()); ++update)
      services.Update();
    ASSERT_EQ(Find<MapCompletedState>(), nullptr);
    ASSERT_NE(Find<PlayState>(), nullptr) << "the next level is on";
  }
  services.KeyDown(SDL_SCANCODE_ESCAPE);
  services.Update();
  EXPECT_EQ(&Top<CustomLevelsState>(), &picker);
  EXPECT_EQ(picker.CountText(0), "3 / 3");
  EXPECT_EQ(picker.CurrentRow().level, 0) << "on the level played last";
}
