// Shown over the frozen map after the last map: confirming ends the game and returns to
// a fresh main menu.
#pragma once

#include "core/State.h"
#include "gui/SummaryScreenView.h"

namespace Vellmarch
{
  class GameOverState : public State
  {
  public:
    GameOverState(StateManager* stateManager, StateContext* context);
    ~GameOverState() override;

    bool HandleEvents(const SDL_Event& event) override;
    bool Update(const unsigned long long& delta) override;
    void Render() override;

  private:
    SummaryScreenView mView;
  };
}
