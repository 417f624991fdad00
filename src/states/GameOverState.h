// Shown over the frozen map after the last map: confirming ends the game and returns to
// a fresh main menu.
#pragma once

#include "gui/SummaryScreenView.h"
#include "states/MenuScreen.h"

namespace Vellmarch
{
  // A click anywhere confirms as Return does.
  class GameOverState : public MenuScreen
  {
  public:
    GameOverState(StateManager* stateManager, StateContext* context);
    ~GameOverState() override;

    bool HandleInput(const SDL_Event& event) override;
    bool Update(const unsigned long long& delta) override;
    void Render() override;

  private:
    SummaryScreenView mView;
  };
}
