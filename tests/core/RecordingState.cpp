/*
 * Stands in for game screens: each state appends "<type name> <call>" to the shared StateScript
 * log for every construction, destruction, event, update, render, enter and leave. Its
 * HandleEvents and Update answers come from the script's functions. After recording, Update and
 * Enter call the script's `onHook`, so a test can queue requests from inside a state.
 * MakeRecordingManager gives a StateManager a factory that builds these states.
 */
#include "RecordingState.h"

namespace Vellmarch::Test
{
  std::string Name(StateTypes type)
  {
    static const char* const names[] = {"MainMenu", "NewGame", "Settings", "Controls", "VideoSettings",
                                        "AudioSettings", "Credits", "Play", "Ingame", "MapCompleted",
                                        "GameOver"};
    const auto index = static_cast<unsigned>(type);
    // The index is the enumerator's numeric value, and anything past the eleventh name logs as
    // "Unknown".
    return index < std::size(names) ? names[index] : "Unknown";
  }

  RecordingState::RecordingState(StateManager* manager, StateContext* context, StateTypes type,
                                 StateScript& script)
    : State(manager, context), mType(type), mScript(script)
  {
    // The flag is set if the type is listed at least once, so a repeated entry changes nothing.
    for (StateTypes clearing : script.clearsBeforeRender)
      mClearBeforeRender = mClearBeforeRender || clearing == type;
    Record("create");
  }

  RecordingState::~RecordingState()
  {
    Record("destroy");
  }

  bool RecordingState::HandleEvents(const SDL_Event&)
  {
    Record("event");
    return mScript.passEventsDown(mType);
  }

  bool RecordingState::Update(const unsigned long long& delta)
  {
    // The delta is logged so tests can check the step size, e.g. "MainMenu update 33333".
    Record("update " + std::to_string(delta));
    // The hook runs after the entry is recorded, so the log shows the update before any request
    // that it triggers.
    if (mScript.onHook)
      mScript.onHook(*this, mType, "update");
    return mScript.passUpdatesDown(mType);
  }

  void RecordingState::Render()
  {
    Record("render");
  }

  void RecordingState::Enter(std::optional<kelJSON::kelJSONData> data)
  {
    // Data is logged through its text form, e.g. "NewGame enter hello".
    Record(data ? "enter " + data->toString() : "enter");
    if (mScript.onHook)
      mScript.onHook(*this, mType, "enter");
  }

  void RecordingState::Leave(bool removed)
  {
    Record(removed ? "leave removed" : "leave covered");
  }

  void RecordingState::Record(const std::string& what)
  {
    mScript.log.push_back(Name(mType) + " " + what);
  }

  std::unique_ptr<StateManager> MakeRecordingManager(StateScript& script, std::shared_ptr<StateContext> context)
  {
    // With no context given, every manager gets its own fresh one.
    if (!context)
      context = std::make_shared<StateContext>();
    return std::make_unique<StateManager>(
      context, [&script](StateTypes type, StateManager* manager, StateContext* ctx) -> std::unique_ptr<State> {
        // Values past GameOver, such as 11, build nothing and return nullptr.
        if (static_cast<unsigned>(type) > static_cast<unsigned>(StateTypes::GameOver))
          return nullptr;
        return std::make_unique<RecordingState>(manager, ctx, type, script);
      });
  }
}
