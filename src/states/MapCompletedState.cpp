// The map-completed screen.
#include "states/MapCompletedState.h"

#include "core/StateContext.h"
#include "gui/MenuSound.h"
#include "text/LocalizationManager.h"
#include "text/Utils.h"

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
    const auto optionalText = [&data](const char* key) { return data->contains(key) ? (*data)[key].toString() : ""; };
    mData.par = optionalText("Par");
    mData.bestMoves = optionalText("BestMoves");
    mData.bestPushes = optionalText("BestPushes");
    mData.newBest = optionalText("NewBest") == "true";
  }

  std::string MapCompletedState::PushesShown() const
  {
    if (mData.par.empty())
      return mData.pushes;
    return mData.pushes +
           Utils::Replace(mContext->localizationManager->GetString("MapCompletedBests", "Par"), "\\[PAR\\]", mData.par);
  }

  std::vector<std::string> MapCompletedState::BestLines() const
  {
    std::vector<std::string> lines;
    if (mData.bestMoves.empty() || mData.bestPushes.empty())
      return lines;
    const LocalizationManager& texts = *mContext->localizationManager;
    lines.push_back(Utils::Replace(Utils::Replace(texts.GetString("MapCompletedBests", "Best"), "\\[BEST_MOVES\\]",
                                                  mData.bestMoves),
                                   "\\[BEST_PUSHES\\]", mData.bestPushes));
    if (mData.newBest)
      lines.push_back(texts.GetString("MapCompletedBests", "NewBest"));
    return lines;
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
    mView.Render({{"[MAP_NUMBER]", mData.mapID}, {"[MOVES]", mData.moves}, {"[PUSHES]", PushesShown()}}, BestLines());
  }
}
