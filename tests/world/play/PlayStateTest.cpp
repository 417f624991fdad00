// The play state between the screens: the pause menu opened by Escape, by a virtual
// gamepad's East button, by the window losing the focus or the mouse; keys that never reach
// a paused map; a restart that keeps the name and the totals; and a saved game continued
// at its map with its totals.
#include "world/GameSession.h"
#include "support/RepeatUntil.h"

#include "core/StateContext.h"
#include "core/StateManager.h"
#include "framework/Framework.h"
#include "states/IngameState.h"
#include "states/MainMenuState.h"
#include "states/MapCompletedState.h"
#include "states/PlayState.h"
#include "support/PythonBSON.h"
#include "text/Utils.h"
#include "world/map/Map.h"

#include <SDL3/SDL_joystick.h>

using namespace Vellmarch;
using namespace Vellmarch::Test;
using Utils::PlayerActionType;

namespace
{
  // Index of the pause-menu entry that leaves for the main menu, reached by ChooseInPauseMenu
  // pressing Down from the menu's starting item.
  constexpr int MainMenuItem = 3;
  // Index of the main menu's Continue entry, used both as a widget index and as a navigator item;
  // one Down from the starting item reaches it.
  constexpr int ContinueItem = 1;

  class PlayStateTest : public GameSession
  {
  protected:
    // Truncates the player's x and z to whole numbers to get the grid cell, dropping height: a
    // position of (2.5, 0.5, 1.5) gives the cell (2, 1).
    glm::ivec2 PlayerCell()
    {
      const glm::vec3& position = CurrentMap().GetPlayer()->GetPosition();
      return {static_cast<int>(position.x), static_cast<int>(position.z)};
    }

    // The mean of the colour components left of the menu's texts.
    static double LeftWallBrightness(const std::vector<std::uint8_t>& frame)
    {
      // The frame is read as 1280 pixels wide with four bytes a pixel, and alpha is skipped: 300
      // rows by 350 columns by 3 components gives 315000 samples in count.
      double sum = 0.0;
      int count = 0;
      for (int y = 200; y < 500; ++y)
        for (int x = 50; x < 400; ++x)
          for (int component = 0; component < 3; ++component, ++count)
            sum += frame[static_cast<std::size_t>((y * 1280 + x) * 4 + component)];
      return sum / count;
    }

    // Only the type is set on a zeroed event, which is enough for the window focus and mouse
    // events used here.
    void SendWindowEvent(SDL_EventType type)
    {
      SDL_Event event{};
      event.type = type;
      services.Send(event);
    }

    // Map 1 solved and left behind: map 2 is on, with map 1's counts in the totals.
    MapSolution ReachSecondMap()
    {
      // Solve(1) supplies the letters; the Update lets the finished map be noticed so
      // MapCompletedState is on top, and Return confirms it and loads map 2. The returned counts
      // let callers compare the totals.
      const MapSolution first = Solve(1);
      PlayLetters(first.letters);
      services.Update();
      Top<MapCompletedState>();
      services.KeyDown(SDL_SCANCODE_RETURN);
      EXPECT_EQ(Play().GetCurrentMapID(), 2u);
      return first;
    }

    // Presses Down until the navigator sits on the item, giving up after 16 tries; the ASSERT ends
    // this helper early on failure, so Return is then not pressed.
    void ChooseInPauseMenu(int item)
    {
      IngameState& menu = Top<IngameState>();
      ASSERT_TRUE(RepeatUntil([&] { return menu.GetNavigator().GetCurrentMenuItem() == item; },
                              [&] { services.KeyDown(SDL_SCANCODE_DOWN); }, 16));
      services.KeyDown(SDL_SCANCODE_RETURN);
    }
  };
}

TEST_F(PlayStateTest, EscapePausesAndResumesAndPausedKeysNeverReachTheMap)
{
  StartNewGame({"Ann"});
  const glm::ivec2 start = PlayerCell();
  services.Render();
  // Brightness is measured while playing, so the paused frame can be compared with it.
  const double playing = LeftWallBrightness(services.ReadFrame());
  services.KeyDown(SDL_SCANCODE_ESCAPE);
  Top<IngameState>();
  EXPECT_TRUE(SaveScreenshot("pause_menu"));
  EXPECT_LT(LeftWallBrightness(services.ReadFrame()), playing * 0.3) << "the map is darkened under the menu";

  // The key bound to MoveForward goes to the menu on top; 30 updates would be long enough for a
  // step to show if the key reached the map.
  services.KeyDown(static_cast<SDL_Scancode>(StateManager::mPlayerActions.at(PlayerActionType::MoveForward).key));
  services.Update(30);
  EXPECT_EQ(PlayerCell(), start) << "the paused map is not updated";

  services.KeyDown(SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(Find<IngameState>(), nullptr);
  Top<PlayState>();
  services.Update(30);
  // Checks the key held during the menu does not start a step once the map is updated again.
  EXPECT_EQ(PlayerCell(), start) << "neither Escape nor the key pressed in the menu reached the map";
  EXPECT_FALSE(StateManager::mPlayerActions.at(PlayerActionType::MoveForward).active);

  Act(PlayerActionType::MoveForward);
  EXPECT_NE(PlayerCell(), start) << "after resuming the keys move the player again";
}

TEST_F(PlayStateTest, LosingTheFocusOrTheMouseOpensThePauseMenu)
{
  // The second event reuses the play state the first left running, so a new game starts only when
  // none exists; item 0 resumes play.
  for (const SDL_EventType event : {SDL_EVENT_WINDOW_FOCUS_LOST, SDL_EVENT_WINDOW_MOUSE_LEAVE})
  {
    SCOPED_TRACE(event);
    if (!Find<PlayState>())
      StartNewGame({"Ann"});
    SendWindowEvent(event);
    Top<IngameState>();
    ChooseInPauseMenu(0);
    Top<PlayState>();
  }
}

TEST_F(PlayStateTest, TheGamepadsEastButtonPausesAndResumes)
{
  // A virtual gamepad with every standard axis and button, so SDL can open it as a gamepad.
  SDL_VirtualJoystickDesc description;
  SDL_INIT_INTERFACE(&description);
  description.type = SDL_JOYSTICK_TYPE_GAMEPAD;
  description.naxes = SDL_GAMEPAD_AXIS_COUNT;
  description.nbuttons = SDL_GAMEPAD_BUTTON_COUNT;
  description.name = "Virtual pad";
  const SDL_JoystickID id = SDL_AttachVirtualJoystick(&description);
  ASSERT_NE(id, 0u) << SDL_GetError();
  SDL_Gamepad* gamepad = SDL_OpenGamepad(id);
  ASSERT_NE(gamepad, nullptr) << SDL_GetError();
  SDL_Joystick* joystick = SDL_GetGamepadJoystick(gamepad);

  StartNewGame({"Ann"});
  // Pumping here drains the events of the pad being attached before any button is pressed.
  services.PumpEvents();
  // Each edge of the press is followed by SDL_UpdateJoysticks, so both a down and an up event are
  // posted; the result is what PumpEvents returns, checked above zero for the first press.
  const auto press = [&](SDL_GamepadButton button)
  {
    SDL_SetJoystickVirtualButton(joystick, button, true);
    SDL_UpdateJoysticks();
    SDL_SetJoystickVirtualButton(joystick, button, false);
    SDL_UpdateJoysticks();
    return services.PumpEvents();
  };

  EXPECT_GT(press(SDL_GAMEPAD_BUTTON_EAST), 0);
  Top<IngameState>();
  press(SDL_GAMEPAD_BUTTON_EAST);
  EXPECT_EQ(Find<IngameState>(), nullptr);
  Top<PlayState>();

  SDL_CloseGamepad(gamepad);
  SDL_DetachVirtualJoystick(id);
  services.PumpEvents();
}

// The step taken on map 2 before the restart counts on that map only: the totals stay at map 1's
// counts.
TEST_F(PlayStateTest, ARestartKeepsTheNameAndTheTotals)
{
  StartNewGame({"Ann"});
  const MapSolution first = ReachSecondMap();
  const glm::ivec2 start = PlayerCell();
  Act(PlayerActionType::MoveForward);
  ASSERT_EQ(CurrentMap().GetPlayer()->GetMoves(), 1u);
  // The address of the old map is kept so a freshly loaded map can be told apart from the same
  // object reset.
  const Map* before = &CurrentMap();

  Act(PlayerActionType::RestartMap);
  EXPECT_NE(&CurrentMap(), before) << "the map was loaded afresh";
  EXPECT_EQ(Play().GetCurrentMapID(), 2u);
  EXPECT_EQ(PlayerCell(), start);
  EXPECT_EQ(CurrentMap().GetPlayer()->GetMoves(), 0u);
  EXPECT_EQ(CurrentMap().GetPlayer()->mName, "Ann");
  EXPECT_EQ(Play().GetTotalMoves(), first.moves);
  EXPECT_EQ(Play().GetTotalPushes(), first.pushes);
}

TEST_F(PlayStateTest, LeavingForTheMainMenuSavesAndContinueResumesThere)
{
  // A non-ASCII name checks that it survives the save file and the reload.
  StartNewGame({"Zo\xC3\xAB"});
  const MapSolution first = ReachSecondMap();
  Act(PlayerActionType::MoveForward);

  services.KeyDown(SDL_SCANCODE_ESCAPE);
  ChooseInPauseMenu(MainMenuItem);
  EXPECT_EQ(Find<PlayState>(), nullptr);
  MainMenuState& menu = Top<MainMenuState>();
  // The save is read back through Python as BSON and flattened to key=type:value pairs; its totals
  // are map 1's, without the step on map 2.
  EXPECT_EQ(ReadBSONWithPython("save/game.vlms"), "MapID=i64:2;PlayerName=str:Zo\xC3\xAB;State=str:ContinueGame;"
                                              "TotalMoves=i64:" + std::to_string(first.moves) +
                                                  ";TotalPushes=i64:" + std::to_string(first.pushes));

  // Continue is enabled only because the save just written exists.
  ASSERT_FALSE(menu.GetGUI().mWidgets[ContinueItem]->isDisabled);
  services.KeyDown(SDL_SCANCODE_DOWN);
  ASSERT_EQ(menu.GetNavigator().GetCurrentMenuItem(), ContinueItem);
  services.KeyDown(SDL_SCANCODE_RETURN);
  EXPECT_EQ(Find<MainMenuState>(), nullptr);
  EXPECT_EQ(Play().GetCurrentMapID(), 2u);
  EXPECT_EQ(Play().GetTotalMoves(), first.moves);
  EXPECT_EQ(Play().GetTotalPushes(), first.pushes);
  EXPECT_EQ(CurrentMap().GetPlayer()->GetMoves(), 0u) << "the map starts afresh";
  // The reloaded name is compared after ConvertUnicodeEscapes, so it may come back with escapes in
  // it.
  EXPECT_EQ(Utils::ConvertUnicodeEscapes(CurrentMap().GetPlayer()->mName), "Zo\xC3\xAB");

  // Finishing the map from there adds it to the saved totals.
  const MapSolution second = Solve(2);
  // Map 2's counts come on top of the totals continued from the save.
  PlayLetters(second.letters);
  services.Update();
  Top<MapCompletedState>();
  services.KeyDown(SDL_SCANCODE_RETURN);
  EXPECT_EQ(Play().GetTotalMoves(), first.moves + second.moves);
  EXPECT_EQ(Play().GetTotalPushes(), first.pushes + second.pushes);
}

// Map 2 is the last map here, so confirming its completion leads to the game-over screen.
TEST_F(PlayStateTest, APauseBetweenTheLastMapAndTheGameOverScreenDoesNotEndTheProgram)
{
  StartNewGame({"Ann"});
  ReachSecondMap();
  PlayLetters(Solve(2).letters);
  services.Update();
  // Confirming the last map and pausing before the next update.
  services.KeyDown(SDL_SCANCODE_RETURN);
  // Escape arrives after Return but before the update that would act on it, so the pause menu
  // opens over the pending change.
  services.KeyDown(SDL_SCANCODE_ESCAPE);
  Top<IngameState>();
  services.KeyDown(SDL_SCANCODE_ESCAPE);
  // Closing the menu must not leave the state manager empty, which would end the program.
  ASSERT_FALSE(services.Manager().IsEmpty());
  services.Update();
  // The pending game-over screen is still built, and exactly once.
  EXPECT_EQ(CountBuilt(StateTypes::GameOver), 1);
}
