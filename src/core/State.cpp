// The base screen's default operations and its requests to the state manager.
#include "core/State.h"

#include <utility>

#include "core/StateManager.h"

namespace Vellmarch
{
  State::State(StateManager* stateManager, StateContext* context)
    : mStateManager(stateManager), mContext(context)
  {
  }

  // Does nothing by default; screens override Enter and Leave to react to becoming or ceasing to
  // be the top.
  void State::Enter(std::optional<kelJSON::kelJSONData>)
  {
  }

  void State::Leave(bool)
  {
  }

  // Only queues the change; the manager applies it after the current event or update round, so the
  // caller is still alive when this returns.
  void State::RequestStateCreation(StateTypes type, std::optional<kelJSON::kelJSONData> data)
  {
    mStateManager->RequestStateCreation(type, std::move(data));
  }

  void State::RequestStateRemoval(std::optional<kelJSON::kelJSONData> data)
  {
    mStateManager->RequestStateRemoval(std::move(data));
  }

  void State::RequestStatePurge()
  {
    mStateManager->RequestStatePurge();
  }
}
