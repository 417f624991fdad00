// A player with nothing but a gamepad: the main menu, a name picked letter by letter with
// the D-pad, and the first map played through with the pad's buttons. The name entry is
// photographed for a person to look at.
#include "world/GameSession.h"

#include "core/StateManager.h"
#include "framework/Framework.h"
#include "states/MapCompletedState.h"
#include "states/NewGameState.h"
#include "states/PlayState.h"
#include "support/VirtualGamepad.h"
#include "world/map/Map.h"

#include "world/rules/Direction.h"

using namespace Vellmarch;
using namespace Vellmarch::Test;
using Utils::PlayerActionType;

namespace
{
  class GamepadOnlyTest : public GameSession
  {
  protected:
    void Press(SDL_GamepadButton button)
    {
      pad.SetButton(button, true);
      pad.SetButton(button, false);
      services.PumpEvents();
    }

    void PressAction(PlayerActionType action)
    {
      Press(static_cast<SDL_GamepadButton>(StateManager::mPlayerActions.at(action).button));
      services.Update();
      UpdateUntilIdle();
    }

    VirtualGamepad pad;
  };
}

TEST_F(GamepadOnlyTest, TheGamepadAloneNamesThePlayerAndPlaysTheFirstMap)
{
  ASSERT_TRUE(pad.IsOpen()) << SDL_GetError();
  // The game's own buttons: the D-pad walks and turns, East pauses.
  for (auto& [type, action] : StateManager::mPlayerActions)
    action.button = action.defaultButton;
  services.Start(StateTypes::MainMenu);
  services.PumpEvents();
  Press(SDL_GAMEPAD_BUTTON_SOUTH);
  NewGameState& entry = Top<NewGameState>();
  ASSERT_EQ(entry.GetPlayerName(), "") << "no game was played before";

  Press(SDL_GAMEPAD_BUTTON_SOUTH);
  Top<NewGameState>();
  // "Bo": up adds an A and turns it into B; right moves past it, where up adds another A
  // and forty more ups walk on to the lower-case o.
  Press(SDL_GAMEPAD_BUTTON_DPAD_UP);
  Press(SDL_GAMEPAD_BUTTON_DPAD_UP);
  EXPECT_EQ(entry.GetPlayerName(), "B");
  Press(SDL_GAMEPAD_BUTTON_DPAD_RIGHT);
  for (int step = 0; step < 41; ++step)
    Press(SDL_GAMEPAD_BUTTON_DPAD_UP);
  EXPECT_EQ(entry.GetPlayerName(), "Bo");
  EXPECT_TRUE(entry.IsPickingLetters());
  Press(SDL_GAMEPAD_BUTTON_DPAD_RIGHT);
  Press(SDL_GAMEPAD_BUTTON_DPAD_UP);
  EXPECT_EQ(entry.GetPlayerName(), "BoA");
  EXPECT_TRUE(SaveScreenshot("name_entry_gamepad"));
  Press(SDL_GAMEPAD_BUTTON_WEST);
  EXPECT_EQ(entry.GetPlayerName(), "Bo") << "West takes back the letter being picked";
  EXPECT_TRUE(SDL_TextInputActive(services.GetFramework().mWindow.get()));

  Press(SDL_GAMEPAD_BUTTON_SOUTH);
  ASSERT_EQ(Find<NewGameState>(), nullptr);
  EXPECT_FALSE(SDL_TextInputActive(services.GetFramework().mWindow.get())) << "text input went with the screen";
  EXPECT_EQ(CurrentMap().GetPlayer()->mName, "Bo");

  for (const char letter : Solve(1).letters)
  {
    const int facing = Rules::CameraOf(*Rules::DirectionOfLetter(letter));
    while (CurrentMap().GetPlayer()->GetCameraDir() != facing)
      PressAction(PlayerActionType::TurnLeft);
    PressAction(PlayerActionType::MoveForward);
  }
  services.Update();
  Top<MapCompletedState>();
  Press(SDL_GAMEPAD_BUTTON_SOUTH);
  EXPECT_EQ(Play().GetCurrentMapID(), 2u);
}
