// The screen stack: event and update routing, rendering, queued stack changes.
#include "core/StateManager.h"

#include "framework/Framework.h"
#include "states/StateFactory.h"

#include <SDL3/SDL_mouse.h>

#include <stdexcept>
#include <utility>

namespace Vellmarch
{
  Utils::PlayerActionMap StateManager::mPlayerActions;

  StateManager::StateManager(std::shared_ptr<StateContext> context)
    : StateManager(std::move(context), CreateGameState)
  {
  }

  StateManager::StateManager(std::shared_ptr<StateContext> context, StateFactory factory)
    : mContext(std::move(context)), mFactory(std::move(factory))
  {
  }

  StateManager::~StateManager()
  {
    // Queued requests are dropped rather than applied, and the states are destroyed without Leave
    // calls.
    mPendingRequests.clear();
    DestroyAllStates();
  }

  void StateManager::HandleEvents(const SDL_Event& event)
  {
    // Inputs held since the last screen change stop here, before any state sees them.
    if (!mHeldInputs.Pass(event))
      return;
    // Offered from the top down until a state returns false; then any requests its handlers queued
    // are applied.
    for (auto it = mStates.rbegin(); it != mStates.rend(); ++it)
    {
      if (!(*it)->HandleEvents(event))
        break;
    }
    ProcessPendingStateRequests();
  }

  void StateManager::Update(const unsigned long long& delta)
  {
    for (auto it = mStates.rbegin(); it != mStates.rend(); ++it)
    {
      if (!(*it)->Update(delta))
        break;
    }
    ProcessPendingStateRequests();
  }

  void StateManager::Render()
  {
    // Bottom first, so upper screens draw over lower ones; a screen that hides those below clears
    // the window before drawing.
    for (auto& state : mStates)
    {
      if (state->ClearsBeforeRender() && mContext && mContext->framework)
        mContext->framework->ClearWindow(0.0f, 0.0f, 0.0f, 1.0f);
      state->Render();
    }
  }

  void StateManager::RequestStateCreation(StateTypes type, std::optional<kelJSON::kelJSONData> data)
  {
    // A creation of a type already queued is ignored, so two clicks on one menu entry before the
    // queue runs open one screen; removals and purges are never merged.
    for (const auto& request : mPendingRequests)
    {
      if (request.requestType == RequestTypes::Creation && request.stateType == type)
        return;
    }
    mPendingRequests.push_back({RequestTypes::Creation, type, std::move(data)});
  }

  void StateManager::RequestStateRemoval(std::optional<kelJSON::kelJSONData> data)
  {
    mPendingRequests.push_back({RequestTypes::Removal, std::nullopt, std::move(data)});
  }

  void StateManager::RequestStatePurge()
  {
    mPendingRequests.push_back({RequestTypes::Purge, std::nullopt, std::nullopt});
  }

  void StateManager::ProcessPendingStateRequests()
  {
    // Requests made by the states while this batch runs belong to the next batch.
    std::vector<StateRequest> batch;
    // Swapping empties the queue first, so requests made by Enter or Leave during this loop land
    // in mPendingRequests for the next call.
    batch.swap(mPendingRequests);
    if (!batch.empty())
      mHeldInputs.ScreenChanged();

    for (const auto& request : batch)
    {
      switch (request.requestType)
      {
      case RequestTypes::Creation:
        ApplyCreation(request);
        break;
      case RequestTypes::Removal:
        ApplyRemoval(request);
        break;
      case RequestTypes::Purge:
        DestroyAllStates();
        break;
      }
    }
    if (!batch.empty())
      ShowPointerForTop();
  }

  void StateManager::ShowPointerForTop() const
  {
    if (mStates.empty() || mStates.back()->WantsPointer())
      SDL_ShowCursor();
    else
      SDL_HideCursor();
  }

  std::unique_ptr<State> StateManager::CreateState(StateTypes type)
  {
    // A missing factory and one that returns null both end in the exception.
    std::unique_ptr<State> state = mFactory ? mFactory(type, this, mContext.get()) : nullptr;
    if (!state)
      throw std::runtime_error("State cannot be created: Unknown state type");
    return state;
  }

  void StateManager::ApplyCreation(const StateRequest& request)
  {
    // The covered top gets Leave(false) before the new state is built and entered with a copy of
    // the request's data.
    if (!mStates.empty())
      mStates.back()->Leave(false);
    mStates.push_back(CreateState(request.stateType.value()));
    mStates.back()->Enter(request.data);
  }

  void StateManager::ApplyRemoval(const StateRequest& request)
  {
    // More removals than states: the surplus has nothing to remove.
    if (mStates.empty())
      return;
    // Leave(true) runs while the state still exists; pop_back destroys it, and the state now on
    // top re-enters with the data.
    mStates.back()->Leave(true);
    mStates.pop_back();
    if (!mStates.empty())
      mStates.back()->Enter(request.data);
  }

  void StateManager::DestroyAllStates()
  {
    // Destroys from bottom to top with no Leave calls; after a purge the stack is empty, which the
    // loop treats as the end.
    for (auto& state : mStates)
      state.reset();
    mStates.clear();
  }
}
