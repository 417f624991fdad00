// A solved map is safe at once: the save game names the next map while the map-completed
// screen is still up, so closing the game there and continuing goes on with the next map;
// the last map's screen says the game ends next; a held Return never skips the game-over
// screen; and a restart asked in the update that completes the map comes too late.
#include "world/GameSession.h"

#include "core/StateManager.h"
#include "states/GameOverState.h"
#include "states/IngameState.h"
#include "states/MainMenuState.h"
#include "states/MapCompletedState.h"
#include "states/PlayState.h"
#include "support/PythonBSON.h"
#include "world/map/Map.h"

#include <SDL3/SDL_mouse.h>

using namespace Vellmarch;
using namespace Vellmarch::Test;
using Utils::PlayerActionType;

namespace
{
  constexpr int ContinueItem = 1;

  class MapCompletionTest : public GameSession
  {
  protected:
    void CloseGame()
    {
      services.Manager().RequestStatePurge();
      services.Manager().ProcessPendingStateRequests();
    }

    SDL_Scancode KeyOf(PlayerActionType action)
    {
      return static_cast<SDL_Scancode>(StateManager::mPlayerActions.at(action).key);
    }
  };
}

TEST_F(MapCompletionTest, ClosingOnTheCompletedScreenThenContinueStartsTheNextMap)
{
  StartNewGame({"Ann"});
  const MapSolution first = Solve(1);
  PlayLetters(first.letters);
  services.Update();
  EXPECT_EQ(Top<MapCompletedState>().GetHelperID(), "MapCompletedScreenHelp");
  const std::string saved = "MapID=i64:2;PlayerName=str:Ann;State=str:ContinueGame;TotalMoves=i64:" +
                            std::to_string(first.moves) + ";TotalPushes=i64:" + std::to_string(first.pushes);
  EXPECT_EQ(ReadBSONWithPython("save/game.vlms"), saved) << "written as the screen came up";

  CloseGame();
  EXPECT_EQ(ReadBSONWithPython("save/game.vlms"), saved) << "closing does not take it back";
  services.Start(StateTypes::MainMenu);
  services.KeyDown(SDL_SCANCODE_DOWN);
  ASSERT_EQ(Top<MainMenuState>().GetNavigator().GetCurrentMenuItem(), ContinueItem);
  services.KeyDown(SDL_SCANCODE_RETURN);
  EXPECT_EQ(Play().GetCurrentMapID(), 2u);
  EXPECT_EQ(Play().GetTotalMoves(), first.moves);
  EXPECT_EQ(Play().GetTotalPushes(), first.pushes);
}

TEST_F(MapCompletionTest, TheLastMapNamesTheEndAndAHeldReturnDoesNotSkipGameOver)
{
  StartNewGame({"Ann"});
  PlayLetters(Solve(1).letters);
  services.Update();
  services.KeyDown(SDL_SCANCODE_RETURN);
  const MapSolution second = Solve(2);
  PlayLetters(second.letters);
  services.Update();
  EXPECT_EQ(Top<MapCompletedState>().GetHelperID(), "LastMapCompletedScreenHelp");

  services.KeyHold(SDL_SCANCODE_RETURN);
  for (int update = 0; update < 10; ++update)
  {
    services.KeyDown(SDL_SCANCODE_RETURN, true);
    services.Update();
  }
  Top<GameOverState>();
  EXPECT_NE(Find<PlayState>(), nullptr) << "the game-over screen waits for a fresh press";
  services.KeyUp(SDL_SCANCODE_RETURN);
  services.KeyDown(SDL_SCANCODE_RETURN);
  Top<MainMenuState>();
}

TEST_F(MapCompletionTest, ARestartInTheUpdateThatCompletesTheMapComesTooLate)
{
  StartNewGame({"Ann"});
  const MapSolution first = Solve(1);
  // All but the last push, which the restart key then chases in every update.
  PlayLetters(first.letters.substr(0, first.letters.size() - 1));
  const Map* map = &CurrentMap();
  services.KeyDown(KeyOf(PlayerActionType::MoveForward));
  for (int update = 0; update < 100 && !map->MapCompleted(); ++update)
  {
    services.KeyDown(KeyOf(PlayerActionType::RestartMap));
    services.Update();
  }
  ASSERT_TRUE(map->MapCompleted());
  ASSERT_EQ(&CurrentMap(), map) << "the restart, answered once the step ended, did not reload the map";
  services.Update();
  EXPECT_EQ(Top<MapCompletedState>().GetData().moves, std::to_string(first.moves));
}

TEST_F(MapCompletionTest, ThePointerIsHiddenInPlayAndShownInTheMenus)
{
  StartNewGame({"Ann"});
  services.Update();
  EXPECT_FALSE(SDL_CursorVisible());
  services.KeyDown(SDL_SCANCODE_ESCAPE);
  services.Update();
  Top<IngameState>();
  EXPECT_TRUE(SDL_CursorVisible());
  services.KeyDown(SDL_SCANCODE_ESCAPE);
  services.Update();
  Top<PlayState>();
  EXPECT_FALSE(SDL_CursorVisible()) << "resumed play hides it again";
}
