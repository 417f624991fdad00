// The warning after a push that leaves a block unable to reach a goal: a line on the HUD that
// names the player's undo key, a cross over each such block on the minimap and in the plan
// view, and a low sound once for each new loss a push causes. It stays while the player walks
// on; after an undo or redo it shows, silently, the lost blocks of the position reached. The
// play state owns one, hands it each new map and calls it after each update.
// The level's tables are made once and kept while the player restarts that level; a worker
// thread makes those that take longer than a frame, and judging starts once they are ready.
#pragma once

#include "world/play/MapBlocks.h"

#include <future>
#include <memory>
#include <optional>
#include <vector>

namespace Vellmarch
{
  namespace Rules
  {
    class Board;
  }
  class DeadBlockCheck;
  class DeadBlockTables;
  class HUD;
  class Map;
  class Shape;
  struct StateContext;

  class DeadBlockWarning
  {
  public:
    explicit DeadBlockWarning(StateContext* context);
    ~DeadBlockWarning();

    DeadBlockWarning(const DeadBlockWarning&) = delete;
    DeadBlockWarning& operator=(const DeadBlockWarning&) = delete;

    // A fresh map at rest and its HUD: a level other than the last one has its tables made.
    void StartMap(Map& map, HUD& hud);
    // After the map's update: once the map is at rest, judges the blocks if they moved.
    void Update();

    // The tables the warning judges by, once they are ready.
    std::shared_ptr<const DeadBlockTables> GetTables() const;
    // Tables are being made on a worker thread.
    bool IsMakingTables() const { return mMaking.valid(); }

    // Tables for fewer cell visits than this are made at once; one frame's work or less.
    static constexpr std::size_t MakingCostOfAFrame = 1 << 18;

  private:
    // Reads the map for the solver and finds its check among the kept ones, or starts making it.
    void Prepare();
    // The check, once made.
    const DeadBlockCheck* ReadyCheck();
    void Judge(std::vector<PlacedBlock> blocks, const DeadBlockCheck& check);
    void Show(std::vector<glm::ivec2> dead);

    StateContext* mContext;
    Map* mMap = nullptr;
    HUD* mHUD = nullptr;

    // Kept across maps: the board the check is for, the check once made, and its making.
    std::shared_ptr<const Rules::Board> mBoard;
    std::unique_ptr<DeadBlockCheck> mCheck;
    std::future<std::unique_ptr<DeadBlockCheck>> mMaking;

    // For this map: read for the solver yet, and whether the solver can judge it at all.
    bool mPrepared = false;
    bool mReadable = false;
    std::optional<MapBlocks> mBlocks;
    // The blocks when last judged, none before the first judgement.
    std::optional<std::vector<PlacedBlock>> mJudgedBlocks;
    // The block pushed last, which is named when no block alone is lost.
    const Shape* mLastPushed = nullptr;
    // A block slid under a push since the last judgement.
    bool mPushedSinceJudged = false;
  };
}
