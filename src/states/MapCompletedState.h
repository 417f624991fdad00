// Shown over the frozen map when it is solved: the map's number, moves and pushes.
// Confirming removes it, and the play state goes on with the next map.
#pragma once

#include "core/State.h"
#include "gui/SummaryScreenView.h"

#include <string>

namespace Vellmarch
{
  // The numbers filled into the texts, as decimal text.
  struct MapCompletedStateData
  {
    std::string mapID;
    std::string moves;
    std::string pushes;
  };

  class MapCompletedState : public State
  {
  public:
    MapCompletedState(StateManager* stateManager, StateContext* context);
    ~MapCompletedState() override;

    bool HandleEvents(const SDL_Event& event) override;
    bool Update(const unsigned long long& delta) override;
    void Render() override;
    // Takes "MapID", "Moves" and "Pushes" from the data when there is data.
    void Enter(std::optional<kelJSON::kelJSONData> data) override;

    const MapCompletedStateData& GetData() const { return mData; }

  private:
    SummaryScreenView mView;
    MapCompletedStateData mData;
  };
}
