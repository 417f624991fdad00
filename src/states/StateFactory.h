// Builds the game's screens by state type.
#pragma once

#include "core/State.h"
#include "core/StateTypes.h"

#include <memory>

namespace Vellmarch
{
  class StateManager;
  struct StateContext;

  // Null for a type the game has no screen for.
  std::unique_ptr<State> CreateGameState(StateTypes type, StateManager* manager, StateContext* context);
}
