#include "states/StateFactory.h"

namespace Vellmarch
{
  std::unique_ptr<State> CreateGameState(StateTypes type, StateManager*, StateContext*)
  {
    switch (type)
    {
    default:
      return nullptr;
    }
  }
}
