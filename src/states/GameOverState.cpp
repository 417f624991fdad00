// The game-over screen.
#include "states/GameOverState.h"

#include "core/StateContext.h"
#include "framework/Framework.h"
#include "gui/MenuNavigator.h"
#include "gui/MenuSound.h"

#include <SDL3/SDL_gamepad.h>

namespace Vellmarch
{
  GameOverState::GameOverState(StateManager* stateManager, StateContext* context)
    : MenuScreen(stateManager, context), mView(context, "GameOver", "GameOverScreenHelp")
  {
  }

  GameOverState::~GameOverState() = default;

  bool GameOverState::HandleInput(const SDL_Event& event)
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
    return false;
  }

  void GameOverState::Render()
  {
    mPointer.Clear();
    mPointer.AddDialog(static_cast<float>(mContext->framework->mWindowWidth),
                       static_cast<float>(mContext->framework->mWindowHeight), SDL_SCANCODE_RETURN);
    mView.Render({}, {}, &mPointer);
  }
}
