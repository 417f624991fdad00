// Unlimited undo and redo of the steps made on one map. It watches the map around each
// update: a step (with its push, if any) becomes one record once the player and the block
// have come to rest. Requests made while something moves wait until all is still. Steps
// filed while a group is open are undone and redone together by one request.
#pragma once

#include "world/play/StepRecord.h"
#include "world/rules/SolutionNotation.h"

#include <cstddef>
#include <cstdint>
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

    // Steps filed from now on until EndGroup form one group; a new group ends the last one.
    // Undoing the group takes the player back to the map's pose now, its facing included
    // (turns are no steps and are filed with none).
    void BeginGroup(const Map& map);
    void EndGroup()
    {
      mGroup = 0;
      mGroupFacing.reset();
    }
    bool IsGroupOpen() const { return mGroup != 0; }

    // The steps that stand (undone ones left out) from the map's start, as solution moves.
    std::vector<Rules::SolutionMove> DoneMoves() const;

    // Records, not groups.
    std::size_t UndoCount() const { return mDone.size(); }
    std::size_t RedoCount() const { return mUndone.size(); }
    std::size_t PendingCount() const { return mPending.size(); }

    static constexpr std::size_t MaxPending = 64;

    // No step, turn or slide under way.
    static bool IsAtRest(const Map& map);

  private:
    static bool IsStepUnderWay(const Map& map);
    void OpenRecord(const Map& map);
    // Moves the last record, and those of its group before it, from one list to the other.
    static void Carry(Map& map, Request request, std::vector<StepRecord>& from, std::vector<StepRecord>& to);

    std::vector<StepRecord> mDone;
    std::vector<StepRecord> mUndone;
    std::deque<Request> mPending;
    PlayerPose mPoseBeforeUpdate;
    std::optional<StepRecord> mOpen;
    std::uint32_t mGroup = 0;
    std::uint32_t mLastGroup = 0;
    // The facing the open group began with, until its first step is filed.
    std::optional<signed char> mGroupFacing;
  };
}
