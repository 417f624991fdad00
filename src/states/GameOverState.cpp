// The game-over screen.
#include "states/GameOverState.h"

#include "gui/MenuNavigator.h"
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
    // Not a key repeat: a held Return confirms one screen, never the one behind it.
    if (MenuNavigator::IsActivation(event))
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
