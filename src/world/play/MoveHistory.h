// Unlimited undo and redo of the steps made on one map. It watches the map around each
// update: a step (with its push, if any) becomes one record once the player and the block
// have come to rest. Requests made while something moves wait until all is still.
#pragma once

#include "world/play/StepRecord.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

namespace Vellmarch
{
  class Map;

  class MoveHistory
  {
  public:
    enum class Request : unsigned char { Undo, Redo };

    // Queues an undo or redo; at most MaxPending wait, later ones are dropped.
    void Ask(Request request);
    // Before the map's update: carries out the waiting requests if the map is at rest, and
    // notes the pose a step starting in this update begins from.
    void BeforeUpdate(Map& map);
    // Notes the pose a step starting now begins from, as BeforeUpdate does, for a step that
    // follows the last one within the same update.
    void NoteStartPose(const Map& map);
    // After the map's update: opens a record when a step began, files it when all is still.
    void AfterUpdate(const Map& map);

    std::size_t UndoCount() const { return mDone.size(); }
    std::size_t RedoCount() const { return mUndone.size(); }
    std::size_t PendingCount() const { return mPending.size(); }

    static constexpr std::size_t MaxPending = 64;

    // No step, turn or slide under way.
    static bool IsAtRest(const Map& map);

  private:
    static bool IsStepUnderWay(const Map& map);
    void OpenRecord(const Map& map);

    std::vector<StepRecord> mDone;
    std::vector<StepRecord> mUndone;
    std::deque<Request> mPending;
    PlayerPose mPoseBeforeUpdate;
    std::optional<StepRecord> mOpen;
  };
}
