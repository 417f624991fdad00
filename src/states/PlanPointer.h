// Pointing at the level in the plan view, on the minimap (also with the plan closed) or in
// the first-person view: the cell under the pointer (or the keys' and pad's cursor) is marked
// with the way the player would walk there; a click walks it. A click on a block chooses it
// and marks every cell it can be pushed to; a click on one of those pushes it there by the
// fewest pushes, then the fewest moves. What cannot be done is said on the message line. A
// click on the hint's marked block makes the hinted push.
#pragma once

#include "world/play/StepRecord.h"
#include "world/rules/ActionPlan.h"
#include "world/rules/Board.h"
#include "world/rules/WalkPlanner.h"

#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vellmarch
{
  class HUD;
  class Map;
  class PlayHelp;
  class PushSearch;

  // A way for the player to walk: the plan and the player's map cells along it.
  struct PointedWay
  {
    Rules::ActionPlan plan;
    std::vector<glm::ivec2> cells;
    bool pushTo = false;
  };

  class PlanPointer
  {
  public:
    PlanPointer();
    ~PlanPointer();

    PlanPointer(const PlanPointer&) = delete;
    PlanPointer& operator=(const PlanPointer&) = delete;

    // A fresh map: nothing pointed at or chosen.
    void StartMap(Map& map, HUD& hud, PlayHelp& help);

    // The cell under a window position: in the plan view while it is shown, else on the minimap.
    std::optional<glm::ivec2> CellAt(glm::vec2 pixel) const;
    // The pointer moved: the cell under it is pointed at (none off the plan).
    void PointAt(glm::vec2 pixel);
    // The cell pointed at found another way (in the first-person view); none points at nothing.
    void PointAtCell(std::optional<glm::ivec2> cell);
    // The cursor of the keys and the pad, one cell a press, the step as on the screen (the
    // plan view may be turned); it starts at the player.
    void MoveCursor(glm::ivec2 step);
    // A click on a cell (none: off the level, which drops the choice), or the go key on the
    // pointed cell: a way to walk, or none when the click chose a block, dropped it or cannot
    // be done.
    std::optional<PointedWay> ClickCell(std::optional<glm::ivec2> cell);
    std::optional<PointedWay> Go();
    // The walk to where the hinted push is made and the push; none while something moves or
    // when no hinted push is marked.
    std::optional<PointedWay> HintedWay();
    // Drops the chosen block; true when one was chosen.
    bool DropChoice();
    // Forgets the pointed cell and the choice (the plan view closed).
    void Clear();
    bool HasChoice() const { return mChoice != nullptr; }
    // A push search still runs.
    bool IsSearching() const;
    std::optional<glm::ivec2> GetPointed() const { return mPointed; }

    // Once per update: takes in a finished search and brings the HUD's marks up to date; without
    // the plan view, only while a cell is pointed at or a block chosen.
    void Update();

  private:
    // The board of the present position and its walks; false while something moves or for a
    // map the rules cannot read.
    bool Ready();
    int BoardCell(glm::ivec2 cell) const;
    glm::ivec2 MapCell(int boardCell) const;
    std::vector<glm::ivec2> MapCells(const std::vector<int>& cells) const;
    // The cells of a way as marked: all but the first.
    std::vector<glm::ivec2> WayMarks(const std::vector<int>& cells) const;
    std::optional<PointedWay> Act(glm::ivec2 cell);
    // Walks behind the block, turns to face it, and pushes it one cell to the target.
    std::optional<PointedWay> PushOnce(glm::ivec2 block, glm::ivec2 target);
    void Choose(int blockCell);
    void Say(const std::string& id);

    Map* mMap = nullptr;
    HUD* mHUD = nullptr;
    PlayHelp* mHelp = nullptr;
    std::optional<glm::ivec2> mPointed;
    // The board of the position at mBoardPose and the walks from there.
    std::shared_ptr<const Rules::Board> mBoard;
    std::unique_ptr<Rules::WalkPlanner> mWalks;
    std::optional<PlayerPose> mBoardPose;
    bool mUnreadable = false;
    // The chosen block's search; its targets show once it is done.
    std::unique_ptr<PushSearch> mChoice;
    // The finished search has been read: its targets, and the message when there are none.
    bool mChoiceTold = false;
    std::shared_ptr<const std::vector<glm::ivec2>> mTargets;
  };
}
