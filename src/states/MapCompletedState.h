// Shown over the frozen map when it is solved: the map's number, moves and pushes.
// Confirming removes it, and the play state goes on with the next map; "Watch solution" (W or
// the pad's North) removes it asking the play state to show the map's kept solution.
#pragma once

#include "gui/SummaryScreenView.h"
#include "states/MenuScreen.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vellmarch
{
  class LocalizationManager;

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

  // A custom level's pack as the picker hands it on: which of its levels are solved (this one
  // counted as solved) and the one to play next.
  struct CompletedPack
  {
    std::vector<bool> solved;
    std::size_t level = 0;
    std::size_t next = 0;
  };

  // A click anywhere goes on as Return does. After a level of a pack, Return goes on with the
  // pack's next level and Escape back to the list: the screen goes with "NextLevel" (the
  // level's index in the pack, as text) in the data for the picker below, or with none.
  class MapCompletedState : public MenuScreen
  {
  public:
    MapCompletedState(StateManager* stateManager, StateContext* context);
    ~MapCompletedState() override;

    bool HandleInput(const SDL_Event& event) override;
    bool Update(const unsigned long long& delta) override;
    void Render() override;
    // Takes "MapID", "Moves" and "Pushes" from the data when there is data, and "Par",
    // "BestMoves", "BestPushes", "NewBest", "LastMap" and "LevelName" when they are there,
    // and "Pack" ("Solved", PackProgress's flags, and "Level", the index) after a pack's level.
    void Enter(std::optional<kelJSON::kelJSONData> data) override;

    const MapCompletedStateData& GetData() const { return mData; }
    const std::optional<CompletedPack>& GetPack() const { return mPack; }
    // The control hints shown: the next map, or the end of the game after the last map, or
    // a pack's next level and the way back to the list.
    const std::string& GetHelperID() const { return (mLevelView ? *mLevelView : mView).GetHelperID(); }

    // The lines drawn with the section's lines: the pushes' par, the bests.
    std::string PushesShown() const;
    std::vector<std::string> BestLines() const;

  private:
    void AddBestLines(const LocalizationManager& texts, std::vector<std::string>& lines) const;

    SummaryScreenView mView;
    // The texts that name a custom level, made when one is completed.
    std::unique_ptr<SummaryScreenView> mLevelView;
    MapCompletedStateData mData;
    std::optional<CompletedPack> mPack;
  };
}
