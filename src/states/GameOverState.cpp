// The game-over screen.
#include "states/GameOverState.h"

#include "gui/MenuSound.h"

#include <SDL3/SDL_gamepad.h>
#include <SDL3/SDL_mouse.h>

namespace Vellmarch
{
  GameOverState::GameOverState(StateManager* stateManager, StateContext* context)
    : State(stateManager, context), mView(context, "GameOver", "GameOverScreenHelp")
  {
  }

  GameOverState::~GameOverState() = default;

  bool GameOverState::HandleEvents(const SDL_Event& event)
  {
    const bool confirmed =
        (event.type == SDL_EVENT_KEY_DOWN && event.key.scancode == SDL_SCANCODE_RETURN) ||
        (event.type == SDL_EVENT_GAMEPAD_BUTTON_DOWN && event.gbutton.button == SDL_GAMEPAD_BUTTON_SOUTH);
    if (confirmed)
    {
      MenuSound::Play(mContext, MenuSound::Selected);
      // The purge destroys the play state below, which writes the save game and the highscore.
      RequestStatePurge();
      RequestStateCreation(StateTypes::MainMenu);
    }
    return false;
  }

  bool GameOverState::Update(const unsigned long long&)
  {
    SDL_ShowCursor();
    return false;
  }

  void GameOverState::Render()
  {
    mView.Render();
  }
}
