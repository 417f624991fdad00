// A screen that writes down what the state manager does to it, and can be told
// what to answer and what to request.
#pragma once

#include "core/State.h"
#include "core/StateManager.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vellmarch::Test
{
  struct StateScript
  {
    std::vector<std::string> log;
    // Answers of HandleEvents / Update per state type; true when not listed.
    std::function<bool(StateTypes)> passEventsDown = [](StateTypes) { return true; };
    std::function<bool(StateTypes)> passUpdatesDown = [](StateTypes) { return true; };
    // Called from the named hook so a test can queue requests from inside a state.
    std::function<void(State&, StateTypes, const std::string& hook)> onHook;
    std::vector<StateTypes> clearsBeforeRender;
  };

  class RecordingState : public State
  {
  public:
    RecordingState(StateManager* manager, StateContext* context, StateTypes type, StateScript& script);
    ~RecordingState() override;

    bool HandleEvents(const SDL_Event& event) override;
    bool Update(const unsigned long long& delta) override;
    void Render() override;
    void Enter(std::optional<kelJSON::kelJSONData> data) override;
    void Leave(bool removed) override;

  private:
    void Record(const std::string& what);

    StateTypes mType;
    StateScript& mScript;
  };

  std::string Name(StateTypes type);

  // A state manager whose factory builds recording states for types 0-10.
  std::unique_ptr<StateManager> MakeRecordingManager(StateScript& script,
                                                     std::shared_ptr<StateContext> context = nullptr);
}
