// Base class of every screen on the state stack.
#pragma once

#include "core/StateTypes.h"
#include "kelJSON/kelJSONData.h"

#include <SDL3/SDL_events.h>

#include <optional>

namespace Vellmarch
{
  class StateManager;
  struct StateContext;

  class State
  {
  public:
    State(StateManager* stateManager, StateContext* context);
    virtual ~State() = default;

    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // Return true to let the state below see the event too.
    virtual bool HandleEvents(const SDL_Event& event) = 0;
    // Return true to let the state below be updated too.
    virtual bool Update(const unsigned long long& delta) = 0;
    virtual void Render() = 0;
    // The state has become the top of the stack.
    virtual void Enter(std::optional<kelJSON::kelJSONData> data);
    // The state stops being the top: covered (false) or about to be destroyed (true).
    virtual void Leave(bool removed);
    // Whether the mouse pointer is shown while this state is the top of the stack.
    virtual bool WantsPointer() const { return false; }

    void RequestStateCreation(StateTypes type, std::optional<kelJSON::kelJSONData> data = std::nullopt);
    // The data reaches the state below, which is on top again.
    void RequestStateRemoval(std::optional<kelJSON::kelJSONData> data = std::nullopt);
    void RequestStatePurge();

    bool ClearsBeforeRender() const { return mClearBeforeRender; }

  protected:
    StateManager* mStateManager;
    StateContext* mContext;
    // Set by screens that must hide the states below them.
    bool mClearBeforeRender = false;
  };
}
