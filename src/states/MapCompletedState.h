// Shown over the frozen map when it is solved: the map's number, moves and pushes.
// Confirming removes it, and the play state goes on with the next map; "Watch solution" (W or
// the pad's North) removes it asking the play state to show the map's kept solution.
#pragma once

#include "gui/SummaryScreenView.h"
#include "states/MenuScreen.h"

#include <memory>
#include <string>
#include <vector>

namespace Vellmarch
{
  // The numbers filled into the texts, as decimal text.
  struct MapCompletedStateData
  {
    std::string mapID;
    // A custom level's name (its title, or its file and number): shown instead of the map's number.
    std::string levelName;
    std::string moves;
    std::string pushes;
    // Given by the play state when known: the map's par, its best moves and pushes so far
    // (this completion included), and whether this completion set a new best.
    std::string par;
    std::string bestMoves;
    std::string bestPushes;
    bool newBest = false;
  };

  // A click anywhere goes on as Return does.
  class MapCompletedState : public MenuScreen
  {
  public:
    MapCompletedState(StateManager* stateManager, StateContext* context);
    ~MapCompletedState() override;

    bool HandleInput(const SDL_Event& event) override;
    bool Update(const unsigned long long& delta) override;
    void Render() override;
    // Takes "MapID", "Moves" and "Pushes" from the data when there is data, and "Par",
    // "BestMoves", "BestPushes", "NewBest", "LastMap" and "LevelName" when they are there.
    void Enter(std::optional<kelJSON::kelJSONData> data) override;

    const MapCompletedStateData& GetData() const { return mData; }
    // The control hints shown: the next map, or the end of the game after the last map.
    const std::string& GetHelperID() const { return mView.GetHelperID(); }

    // The lines drawn with the section's lines: the pushes' par, the bests.
    std::string PushesShown() const;
    std::vector<std::string> BestLines() const;

  private:
    SummaryScreenView mView;
    // The texts that name a custom level, made when one is completed.
    std::unique_ptr<SummaryScreenView> mLevelView;
    MapCompletedStateData mData;
  };
}
