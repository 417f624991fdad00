// Where the maps are played, one after the other: loads each map, turns key and button
// presses into player actions, drives and draws the map and its HUD, opens the pause menu,
// hands a solved map to the map-completed screen, ends the game after the last map, and
// writes the save game and the highscore when it goes. A custom level is played on its own:
// its map document comes with the state data, and neither the save game nor the highscore
// is touched.
#pragma once

#include "core/State.h"
#include "kelJSON/kelJSONData.h"
#include "states/PlayShortcuts.h"
#include "world/records/MapBests.h"
#include "world/records/SaveGameFiles.h"

#include <SDL3/SDL_timer.h>
#include <glm/glm.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vellmarch
{
  class ChapterList;
  class CustomLevelPar;
  class HUD;
  class Map;
  class DeadBlockWarning;
  class HintSearch;
  class MapManager;
  class MoveHistory;
  class ParTable;
  class SolutionBook;
  class PlanPointer;
  class PlayedLevel;
  class PlayHelp;
  class PointedWalk;
  struct PointedWay;
  class SolutionPlayback;
  class ViewPointer;

  class PlayState : public State
  {
  public:
    // ticksPerSecond turns the updates' counter ticks into seconds for the map.
    PlayState(StateManager* stateManager, StateContext* context,
              std::uint64_t ticksPerSecond = SDL_GetPerformanceFrequency());
    ~PlayState() override;

    bool HandleEvents(const SDL_Event& event) override;
    bool Update(const unsigned long long& delta) override;
    void Render() override;
    // Takes "State", "MapID", "PlayerName", "TotalMoves" and "TotalPushes" when there is data;
    // without data it is the return from a screen above. "State" "CustomLevel" takes the
    // level's "MapDocument" and "ContentKey" (its identity) instead, with "KeySymmetry" (how
    // the level turns into its identity's orientation) and "FormerKey" (the key its bests
    // had before levels were named by their identity), and "Pack" (the level's pack, handed
    // on to the map-completed screen as it is).
    // "Watch" ("Moves" or "Pushes") with a custom level starts it by watching its kept
    // solution of fewest moves or pushes; "Watch" alone, as the map-completed screen sends it
    // back, watches the map just solved from its start.
    void Enter(std::optional<kelJSON::kelJSONData> data) override;
    // The pointer shows while the plan view does, and in the view from when the mouse moves
    // until a key or button is pressed.
    bool WantsPointer() const override;

    void LoadMap(const unsigned long long& elapsed, unsigned mapID);
    void ResetMap(const std::string& playerName, const unsigned long long& elapsed, unsigned mapID);

    Map* GetMap() const { return mMap; }
    std::uint32_t GetTotalMoves() const { return mTotalMoves; }
    std::uint32_t GetTotalPushes() const { return mTotalPushes; }
    std::uint32_t GetNumberOfMaps() const { return mNumberOfMaps; }
    std::uint32_t GetCurrentMapID() const { return mCurrentMapID; }
    bool IsGameCompleted() const { return mGameCompleted; }
    bool IsCustomLevel() const { return mCustomLevel; }
    // The custom level's stable name by its content ("custom:" and a hash); empty otherwise.
    const std::string& GetCustomLevelKey() const { return mCustomLevelKey; }
    const MoveHistory& GetMoveHistory() const { return *mHistory; }
    const DeadBlockWarning& GetDeadBlockWarning() const { return *mWarning; }
    // How long a hint may search; the default suits a player, tests shorten it.
    void SetHintTimeLimit(std::chrono::milliseconds limit);
    bool IsHintSearching() const;
    // The whole level from above, over the view; play goes on while it is shown.
    bool IsPlanShown() const;
    // The search under way, or null.
    HintSearch* GetHintSearch() const;
    // Walks to where the hinted push is made and makes it, as a pointed way; without a
    // hinted push the message line says why.
    void CarryOutHint();
    // Whether the cell is the hinted block's while the hint's marks show: a click there
    // carries the hint out.
    bool BearsHintMark(glm::ivec2 cell) const;
    // A click on a cell of the plan view, the minimap or the view; none for a click off them.
    void ClickCell(std::optional<glm::ivec2> cell);
    // Pointing at the plan and the way being walked after it.
    const PlanPointer& GetPlanPointer() const { return *mPointer; }
    PlanPointer& GetPlanPointer() { return *mPointer; }
    bool IsWalkingPointedWay() const;
    // The key under which the current map keeps its bests and its par: a shipped map's file
    // name, a custom level's content key.
    std::string CurrentMapKey() const;

    // A kept solution shown in first person: null when none is watched.
    const SolutionPlayback* GetPlayback() const { return mPlayback.get(); }
    // Whether a watched move stands in the present play of the map: its completion is then
    // no record of the player's own.
    bool IsWatched() const { return mWatched; }
    // The level as it starts, for copying it and checking pasted solutions; null for a map
    // that is no playable level.
    const PlayedLevel* GetPlayedLevel() const { return mPlayedLevel.get(); }
    // How long the par of a custom level may be searched; a search under way starts again.
    void SetParTimeLimit(std::chrono::milliseconds limit);
    // The custom level's par and its search; null for the shipped maps.
    const CustomLevelPar* GetCustomLevelPar() const { return mCustomPar.get(); }

  private:
    static void ClearActions();
    // Where the game stands, as the save game and the highscore keep it; a solved map whose
    // screen is still shown counts as done.
    GameProgress Progress() const;
    // The map's camera follows the field of view setting and the window's shape.
    void ApplyCameraSettings();
    // The walking speed, hold to walk and remember one press of the gameplay settings.
    void ApplyWalkingStyle();
    // Follows the player's held movement keys and buttons.
    void HoldActions(const SDL_Event& event);
    static void ReleaseHeldActions();
    // Walks on without a pause when a step ends and the walking style asks for more.
    void ContinueMoving(const unsigned long long& delta);
    void OpenIngameMenu();
    void ShowPlan(bool shown);
    // A custom level's map, built from the document of the state data.
    void LoadCustomMap(const unsigned long long& elapsed);
    // Counters at zero and the chapter's music, for every map start.
    void StartMap();
    // The first map of a later chapter shows the chapter's card first, whether it comes after
    // the chapter before or a continued game starts there; a restart does not.
    void ShowChapterCardOnNewChapter();
    // The map is solved: its bests recorded, the game saved, the completed screen asked for.
    void HandMapToCompletedScreen();
    // A solved map's bests after this completion, and its par; none for a map without a key.
    struct CompletionBests
    {
      MapBests::Best best;
      bool newBest = false;
      std::optional<std::uint32_t> par;
    };
    std::optional<CompletionBests> RecordBests(std::uint32_t moves, std::uint32_t pushes);
    // The moves that solved the map, kept in the solution book under the map's key.
    void RecordSolution();
    // The save game and the highscore as the game stands; a custom level keeps neither.
    void SaveProgress() const;
    // What the completed screen shows, every value as text.
    kelJSON::kelJSONData CompletedScreenData(std::uint32_t moves, std::uint32_t pushes,
                                             const std::optional<CompletionBests>& bests) const;
    // A key press or button press: Escape and East, a shortcut, or a player action.
    void HandlePress(const SDL_Event& event);
    // Undo, redo, hint and screenshot: the fixed keys beside the player actions.
    void HandleShortcut(PlayShortcut shortcut);
    // In the plan view: the cursor keys, the D-pad and the go key and button; true when taken.
    bool HandlePlanPress(const SDL_Event& event);
    // The mouse: pointing and clicking at the plan view, the minimap and the view.
    void HandleMouse(const SDL_Event& event);
    // The left stick moves the plan view's cursor a cell each time it is pushed out.
    void HandleStick(const SDL_Event& event);
    // Walks the way at the pace the player chose for pointed ways.
    void Walk(std::optional<PointedWay> way);
    // After the last step of a pointed way: the walking style of keys again.
    void EndPointedWalkWhenDone();
    // Watching: starts the map's kept solution ("Moves" or "Pushes") from where the map stands,
    // its start; says why when there is none that fits.
    void StartWatching(const std::string& kind);
    // Back from the map-completed screen asked to watch: the map again from its start.
    void WatchSolvedMap(const std::string& kind);
    // The keys and buttons while watching; Escape and East open the pause menu.
    void HandleWatchPress(const SDL_Event& event);
    void TakeOver();
    // The replay's line along the bottom edge, each update while watching.
    void ShowReplayLine();
    // Ctrl+C and Ctrl+V.
    void CopyLevel();
    void PasteSolution();

    std::unique_ptr<MapManager> mMapManager;
    // Which music each chapter plays.
    std::unique_ptr<ChapterList> mChapters;
    // Owns a custom level's map, which has no entry in the map list.
    std::unique_ptr<Map> mCustomMap;
    std::unique_ptr<HUD> mHUD;
    // The steps of the current map, for undo and redo.
    std::unique_ptr<MoveHistory> mHistory;
    // Every map's fewest moves and pushes, and the shipped maps' pars.
    std::unique_ptr<MapBests> mBests;
    std::unique_ptr<ParTable> mPars;
    std::unique_ptr<SolutionBook> mSolutions;
    // The hint, the message line and the screenshot.
    std::unique_ptr<PlayHelp> mHelp;
    // The warning after a push that leaves a block unable to reach a goal.
    std::unique_ptr<DeadBlockWarning> mWarning;
    std::unique_ptr<PlanPointer> mPointer;
    std::unique_ptr<ViewPointer> mViewPointer;
    std::unique_ptr<PointedWalk> mWalk;
    std::unique_ptr<SolutionPlayback> mPlayback;
    std::unique_ptr<PlayedLevel> mPlayedLevel;
    std::unique_ptr<CustomLevelPar> mCustomPar;
    bool mWatched = false;
    // The counts of the player's own completion of the map, kept while it is watched again
    // after it: the game stands at the next map with these counts whatever the watching does.
    std::optional<MapBests::Best> mOwnCompletion;
    // The map walks at the pointed ways' pace.
    bool mPointedPace = false;
    // The left stick's axes are pushed out: it moves the cursor again only once back.
    bool mStickOut[2] = {false, false};
    Map* mMap = nullptr;
    std::uint64_t mTicksPerSecond;
    std::uint32_t mTotalMoves = 0;
    std::uint32_t mTotalPushes = 0;
    std::uint32_t mNumberOfMaps = 0;
    std::uint32_t mCurrentMapID = 0;
    bool mMapCompleted = false;
    bool mGameCompleted = false;
    // The game-over screen was asked for; coming back to this state after it ends the game.
    bool mGameOverRequested = false;
    bool mLeaving = false;
    bool mCustomLevel = false;
    // The level's map document as JSON text, read into a tree for each start of the level
    // and dropped once the map is built: the tree of a large level takes ten times the
    // memory of its text.
    std::string mCustomMapText;
    std::string mCustomLevelKey;
    // GridSymmetry::Code of the turn from the custom level as played to its key's orientation.
    int mCustomKeySymmetry = 0;
    // As the completed screen names the level (UTF-8).
    std::string mCustomLevelName;
    // The picker's account of the level's pack, for the map-completed screen.
    std::optional<kelJSON::kelJSONData> mCustomPack;
  };
}
