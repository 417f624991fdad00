#include "states/MapCompletedState.h"

#include "gui/MenuSound.h"

#include <SDL3/SDL_gamepad.h>
#include <SDL3/SDL_mouse.h>

namespace Vellmarch
{
  MapCompletedState::MapCompletedState(StateManager* stateManager, StateContext* context)
    : State(stateManager, context), mView(context, "MapCompleted", "MapCompletedScreenHelp")
  {
  }

  MapCompletedState::~MapCompletedState() = default;

  void MapCompletedState::Enter(std::optional<kelJSON::kelJSONData> data)
  {
    if (!data)
      return;
    mData.mapID = (*data)["MapID"].toString();
    mData.moves = (*data)["Moves"].toString();
    mData.pushes = (*data)["Pushes"].toString();
  }

  bool MapCompletedState::HandleEvents(const SDL_Event& event)
  {
    // Key repeats count too: holding Return walks on through the screens.
    const bool confirmed =
        (event.type == SDL_EVENT_KEY_DOWN && event.key.scancode == SDL_SCANCODE_RETURN) ||
        (event.type == SDL_EVENT_GAMEPAD_BUTTON_DOWN && event.gbutton.button == SDL_GAMEPAD_BUTTON_SOUTH);
    if (confirmed)
    {
      MenuSound::Play(mContext, MenuSound::Selected);
      RequestStateRemoval();
    }
    return false;
  }

  bool MapCompletedState::Update(const unsigned long long&)
  {
    SDL_ShowCursor();
    return false;
  }

  void MapCompletedState::Render()
  {
    mView.Render({{"[MAP_NUMBER]", mData.mapID}, {"[MOVES]", mData.moves}, {"[PUSHES]", mData.pushes}});
  }
}
