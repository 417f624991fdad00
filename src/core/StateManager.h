// Owns the stack of screens, routes events and fixed updates from the top down,
// renders from the bottom up, and changes the stack only through queued requests.
#pragma once

#include "core/HeldInputs.h"
#include "core/State.h"
#include "core/StateContext.h"
#include "core/StateTypes.h"
#include "framework/PlayerAction.h"
#include "kelJSON/kelJSONData.h"

#include <SDL3/SDL_events.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Vellmarch
{
  class StateManager
  {
  public:
    enum class RequestTypes : std::uint8_t
    {
      Creation = 0,
      Removal = 1,
      Purge = 2
    };

    struct StateRequest
    {
      RequestTypes requestType = RequestTypes::Creation;
      std::optional<StateTypes> stateType;
      std::optional<kelJSON::kelJSONData> data;
    };

    // Builds the screen for a state type, or returns null for a type it cannot build.
    using StateFactory = std::function<std::unique_ptr<State>(StateTypes, StateManager*, StateContext*)>;

    explicit StateManager(std::shared_ptr<StateContext> context);
    StateManager(std::shared_ptr<StateContext> context, StateFactory factory);
    ~StateManager();

    StateManager(const StateManager&) = delete;
    StateManager& operator=(const StateManager&) = delete;

    // A key or button held since before the top screen appeared reaches no screen until it
    // is released and pressed again.
    void HandleEvents(const SDL_Event& event);
    void Update(const unsigned long long& delta);
    void Render();

    void RequestStateCreation(StateTypes type, std::optional<kelJSON::kelJSONData> data = std::nullopt);
    // The data goes to the Enter of the state that is on top again.
    void RequestStateRemoval(std::optional<kelJSON::kelJSONData> data = std::nullopt);
    void RequestStatePurge();

    // Applies the requests queued so far; requests made while applying them wait
    // for the next call.
    void ProcessPendingStateRequests();

    std::unique_ptr<State> CreateState(StateTypes type);

    bool IsEmpty() const { return mStates.empty(); }
    std::size_t GetStateCount() const { return mStates.size(); }

    // The player's actions and their bindings, shared by the whole program.
    static Utils::PlayerActionMap mPlayerActions;

    // Shows the pointer when the top state wants it (or none is left), hides it otherwise;
    // also for a state whose wish changes while it is on top.
    void ShowPointerForTop() const;

  private:
    void ApplyCreation(const StateRequest& request);
    void ApplyRemoval(const StateRequest& request);
    void DestroyAllStates();

    std::shared_ptr<StateContext> mContext;
    StateFactory mFactory;
    std::vector<std::unique_ptr<State>> mStates;
    std::vector<StateRequest> mPendingRequests;
    HeldInputs mHeldInputs;
  };
}
