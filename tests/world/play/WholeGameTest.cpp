// A whole game as a player plays it: main menu, a new game with a name typed in, every map
// of a two-map list solved with the solver's moves, the map-completed screens with each
// map's numbers, the game-over screen, and back in the main menu the save game, the
// highscore and the highscore dialog. Screenshots of each screen land in the build tree.
#include "world/GameSession.h"
#include "support/RepeatUntil.h"

#include "core/StateContext.h"
#include "framework/Framework.h"
#include "gui/GUI.h"
#include "render/Mesh.h"
#include "render/Program.h"
#include "resources/ResourceManager.h"
#include "resources/TextureHandle.h"
#include "states/CreditsState.h"
#include "states/GameOverState.h"
#include "states/MainMenuState.h"
#include "states/MapCompletedState.h"
#include "states/NewGameState.h"
#include "states/PlayState.h"
#include "support/PythonBSON.h"
#include "text/FontManager.h"
#include "text/LocalizationManager.h"
#include "text/Utils.h"
#include "world/view/HUD.h"
#include "world/map/Map.h"

using namespace Vellmarch;
using namespace Vellmarch::Test;

namespace
{
  // Typed in two pieces: a Latin-9 letter, a colour tag start and a cut-off escape, all of
  // which must come out as typed.
  const char* const NameTyped[] = {"Zo\xC3\xAB ", "^C\\u"};
  const std::string NameUTF8 = "Zo\xC3\xAB ^C\\u";
  // As the play state keeps it, and as the font is asked to draw it.
  const std::string NameEscaped = "Zo\\u00eb ^C\\u";
  const std::string NameDrawn = "Zo\\u00eb \\u005eC\\u005cu";

  constexpr int HighscoreItem = 4;
  constexpr int CreditsItem = 6;

  class WholeGameTest : public GameSession
  {
  protected:
    // Solves the current map and lets the play state notice: the map-completed screen is up.
    const MapCompletedStateData& CompleteMap(const MapSolution& solution)
    {
      PlayLetters(solution.letters);
      EXPECT_TRUE(CurrentMap().MapCompleted());
      services.Update();
      return Top<MapCompletedState>().GetData();
    }

    // The highscore dialog as the main menu should draw it, from the localized lines.
    std::vector<std::uint8_t> ExpectedHighscoreDialog(const std::string& name, const std::string& mapID,
                                                      const std::string& moves, const std::string& pushes)
    {
      StateContext& context = services.Context();
      auto program = Program::LoadFromFile("data/shaders/main.vert", "data/shaders/main.frag");
      Mesh quad;
      quad.CreateQuadMesh(true);
      auto* background =
          context.resourceManager->GetResource<TextureHandle>(ResourceType::Texture, "MenuModalDialog");
      std::vector<std::string> lines;
      for (auto [id, line] : context.localizationManager->GetSectionItems("HighscoreDialog"))
      {
        for (const auto& [placeholder, value] :
             {std::pair<std::string, std::string>("[HIGHSCORE_PLAYER_NAME]", name),
              {"[HIGHSCORE_MAP_ID]", mapID},
              {"[HIGHSCORE_TOTAL_MOVES]", moves},
              {"[HIGHSCORE_TOTAL_PUSHES]", pushes}})
          if (const auto at = line.find(placeholder); at != std::string::npos)
            line.replace(at, placeholder.size(), value);
        lines.push_back(line);
      }
      const glm::vec4 color(223.0f, 128.0f, 72.0f, 255.0f);
      services.GetFramework().ClearWindow(0.0f, 0.0f, 0.0f, 1.0f);
      GUI::RenderModalDialog(context.framework, program.get(), &quad, context.fontManager->GetFont(48).get(), lines,
                             "", "", color, color, color, background, static_cast<float>(background->mWidth),
                             static_cast<float>(background->mHeight));
      return DialogBox(services.ReadFrame());
    }

    // Only the dialog box: the menu around it differs.
    static std::vector<std::uint8_t> DialogBox(const std::vector<std::uint8_t>& frame)
    {
      std::vector<std::uint8_t> inside;
      for (int y = 360 - 170; y < 360 + 170; ++y)
        inside.insert(inside.end(), frame.begin() + (y * 1280 + 640 - 390) * 4,
                      frame.begin() + (y * 1280 + 640 + 390) * 4);
      return inside;
    }
  };
}

TEST_F(WholeGameTest, ANewGameIsPlayedThroughEveryMapToTheMainMenu)
{
  const MapSolution first = Solve(1);
  const MapSolution second = Solve(2);
  ASSERT_GT(first.pushes, 0u);
  ASSERT_GT(second.pushes, 0u);

  services.Start(StateTypes::MainMenu);
  EXPECT_TRUE(SaveScreenshot("main_menu"));
  EXPECT_TRUE(Top<MainMenuState>().GetGUI().mWidgets[1]->isDisabled) << "nothing to continue yet";

  services.KeyDown(SDL_SCANCODE_RETURN);
  Top<NewGameState>();
  for (const char* text : NameTyped)
    services.TextInput(text);
  EXPECT_TRUE(SaveScreenshot("name_entry"));
  services.KeyDown(SDL_SCANCODE_RETURN);

  // Map 1 with the name in the HUD, drawn literally.
  ASSERT_EQ(Play().GetCurrentMapID(), 1u);
  EXPECT_EQ(Play().GetNumberOfMaps(), NumberOfMaps);
  EXPECT_EQ(CurrentMap().GetPlayer()->mName, NameEscaped);
  ASSERT_NE(services.Context().hud, nullptr);
  const std::string playerLabel = services.Context().localizationManager->GetString("HUD", "Player");
  EXPECT_EQ(services.Context().hud->PlayerText(), playerLabel + ": " + NameDrawn);
  EXPECT_TRUE(SaveScreenshot("map_with_hud"));

  const MapCompletedStateData& firstShown = CompleteMap(first);
  EXPECT_EQ(firstShown.mapID, "1");
  EXPECT_EQ(firstShown.moves, std::to_string(first.moves));
  EXPECT_EQ(firstShown.pushes, std::to_string(first.pushes));
  EXPECT_TRUE(SaveScreenshot("map_completed"));
  services.KeyDown(SDL_SCANCODE_RETURN);

  ASSERT_EQ(Play().GetCurrentMapID(), 2u);
  EXPECT_EQ(CurrentMap().GetMapID(), 2u);
  EXPECT_EQ(Play().GetTotalMoves(), first.moves);
  EXPECT_EQ(Play().GetTotalPushes(), first.pushes);
  EXPECT_EQ(CurrentMap().GetPlayer()->mName, NameEscaped) << "the name goes on to the next map";
  EXPECT_EQ(CurrentMap().GetPlayer()->GetMoves(), 0u);

  const MapCompletedStateData& secondShown = CompleteMap(second);
  EXPECT_EQ(secondShown.mapID, "2");
  EXPECT_EQ(secondShown.moves, std::to_string(second.moves));
  EXPECT_EQ(secondShown.pushes, std::to_string(second.pushes));
  services.KeyDown(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(Play().IsGameCompleted());
  services.Update(3);
  Top<GameOverState>();
  EXPECT_EQ(CountBuilt(StateTypes::GameOver), 1) << "asked for once, however many updates pass";
  EXPECT_TRUE(CurrentMap().MapCompleted()) << "the last map stays completed underneath";
  EXPECT_TRUE(SaveScreenshot("game_over"));

  services.KeyDown(SDL_SCANCODE_RETURN);
  EXPECT_EQ(Find<PlayState>(), nullptr);
  MainMenuState& menu = Top<MainMenuState>();

  // The save continues at the start of the last map; the highscore holds the whole game.
  const std::string name = "PlayerName=str:" + NameUTF8;
  EXPECT_EQ(ReadBSONWithPython("save/game.vlms"), "MapID=i64:2;" + name + ";State=str:ContinueGame;TotalMoves=i64:" +
                                                  std::to_string(first.moves) +
                                                  ";TotalPushes=i64:" + std::to_string(first.pushes));
  const std::uint32_t moves = first.moves + second.moves;
  const std::uint32_t pushes = first.pushes + second.pushes;
  EXPECT_EQ(ReadBSONWithPython("high/score.vlmhs"), "Highscore=u64:" + std::to_string(2 + moves + pushes) +
                                                    ";MapID=u64:2;" + name + ";TotalMoves=u64:" +
                                                    std::to_string(moves) + ";TotalPushes=u64:" +
                                                    std::to_string(pushes));

  EXPECT_FALSE(menu.GetGUI().mWidgets[1]->isDisabled) << "Continue";
  EXPECT_FALSE(menu.GetGUI().mWidgets[HighscoreItem]->isDisabled) << "Highscore";
  ASSERT_TRUE(RepeatUntil([&] { return menu.GetNavigator().GetCurrentMenuItem() == HighscoreItem; },
                          [&] { services.KeyDown(SDL_SCANCODE_DOWN); }, 16));
  services.KeyDown(SDL_SCANCODE_RETURN);
  ASSERT_TRUE(menu.GetNavigator().IsModalDialogShown());
  EXPECT_TRUE(SaveScreenshot("highscore"));
  const std::vector<std::uint8_t> shown = DialogBox(services.ReadFrame());
  EXPECT_TRUE(shown == ExpectedHighscoreDialog(NameDrawn, "2", std::to_string(moves), std::to_string(pushes)))
      << "the dialog shows the name as typed and the totals";
  EXPECT_FALSE(shown == ExpectedHighscoreDialog(NameDrawn, "2", std::to_string(moves + 1), std::to_string(pushes)))
      << "the comparison sees a wrong total";
}

TEST_F(WholeGameTest, TheCreditsRiseOverABlackWindow)
{
  services.Start(StateTypes::MainMenu);
  MainMenuState& menu = Top<MainMenuState>();
  ASSERT_TRUE(RepeatUntil([&] { return menu.GetNavigator().GetCurrentMenuItem() == CreditsItem; },
                          [&] { services.KeyDown(SDL_SCANCODE_DOWN); }, 16));
  services.KeyDown(SDL_SCANCODE_RETURN);
  Top<CreditsState>();
  // Eight seconds at once: the list rises 400 pixels into the window.
  services.Manager().Update(8 * SDL_GetPerformanceFrequency());
  EXPECT_TRUE(SaveScreenshot("credits"));
}

TEST_F(WholeGameTest, QuittingOnTheLastMapsCompletedScreenKeepsTheFinishedGame)
{
  const MapSolution first = Solve(1);
  const MapSolution second = Solve(2);
  StartNewGame({"Kim"});
  CompleteMap(first);
  EXPECT_EQ(Top<MapCompletedState>().GetHelperID(), "MapCompletedScreenHelp");
  services.KeyDown(SDL_SCANCODE_RETURN);
  ASSERT_EQ(Play().GetCurrentMapID(), NumberOfMaps);
  CompleteMap(second);
  EXPECT_EQ(Top<MapCompletedState>().GetHelperID(), "LastMapCompletedScreenHelp");

  // The window is closed on the completed screen: the stack goes as it does when the game quits.
  services.Manager().RequestStatePurge();
  services.Manager().ProcessPendingStateRequests();
  ASSERT_EQ(Find<PlayState>(), nullptr);

  // The save game stands at the start of the last map, the highscore holds the whole game,
  // exactly as after the game-over screen.
  const std::uint32_t moves = first.moves + second.moves;
  const std::uint32_t pushes = first.pushes + second.pushes;
  EXPECT_EQ(ReadBSONWithPython("save/game.vlms"), "MapID=i64:2;PlayerName=str:Kim;State=str:ContinueGame;TotalMoves=i64:" +
                                                  std::to_string(first.moves) +
                                                  ";TotalPushes=i64:" + std::to_string(first.pushes));
  EXPECT_EQ(ReadBSONWithPython("high/score.vlmhs"), "Highscore=u64:" + std::to_string(2 + moves + pushes) +
                                                    ";MapID=u64:2;PlayerName=str:Kim;TotalMoves=u64:" +
                                                    std::to_string(moves) + ";TotalPushes=u64:" +
                                                    std::to_string(pushes));

  // Started again, Continue plays the last map from its start with the first map's totals.
  services.Start(StateTypes::MainMenu);
  MainMenuState& menu = Top<MainMenuState>();
  EXPECT_FALSE(menu.GetGUI().mWidgets[1]->isDisabled) << "Continue";
  EXPECT_FALSE(menu.GetGUI().mWidgets[HighscoreItem]->isDisabled) << "Highscore";
  ASSERT_TRUE(RepeatUntil([&] { return menu.GetNavigator().GetCurrentMenuItem() == 1; },
                          [&] { services.KeyDown(SDL_SCANCODE_DOWN); }, 16));
  services.KeyDown(SDL_SCANCODE_RETURN);
  ASSERT_EQ(Play().GetCurrentMapID(), 2u);
  EXPECT_FALSE(Play().IsGameCompleted());
  EXPECT_EQ(Play().GetTotalMoves(), first.moves);
  EXPECT_EQ(Play().GetTotalPushes(), first.pushes);
  EXPECT_EQ(CurrentMap().GetPlayer()->GetMoves(), 0u);
  EXPECT_FALSE(CurrentMap().MapCompleted());
}
