// Filing steps as records and carrying out undo and redo.
#include "world/play/MoveHistory.h"

#include "world/map/Map.h"
#include "world/map/MapDirection.h"
#include "world/play/Player.h"

namespace Vellmarch
{
  namespace
  {
    // Looks at every wall, not only blocks, and returns the first one that is not idle; null means
    // nothing slides.
    const Shape* MovingBlock(const Map& map)
    {
      for (const auto& wall : map.GetWalls())
        if (wall->mMoveState != Shape::MoveState::Idle)
          return wall.get();
      return nullptr;
    }

    // Converts a shape's move direction into a grid offset; a direction with no rules direction
    // gives (0, 0), which leaves a push's target cell equal to its start cell.
    glm::ivec2 OffsetOf(ShapeDirection direction)
    {
      const std::optional<Rules::Direction> way = DirectionOfShape(direction);
      if (!way)
        return {0, 0};
      const Rules::Step step = Rules::StepOf(*way);
      return {step.dx, step.dy};
    }

    // Copies the layer-1 tile's params, type and on-target flag, so an undo can put back what
    // stood in the cell.
    TileContents ContentsAt(const Map& map, glm::ivec2 cell)
    {
      const Tile* tile = map.GetTile(1, cell.x, cell.y);
      return {tile->mParams, tile->mTypeID, tile->mOnTarget};
    }

    unsigned char TextureAt(const Map& map, glm::ivec2 cell)
    {
      return map.GetTile(1, cell.x, cell.y)
          ->GetParam<unsigned char>(MapHandler::GetTileParams(1), "Texture", TParamType::Texture, "");
    }
  }

  // When MaxPending (64) requests already wait, the new one is dropped without notice.
  void MoveHistory::Ask(Request request)
  {
    if (mPending.size() < MaxPending)
      mPending.push_back(request);
  }

  bool MoveHistory::IsStepUnderWay(const Map& map)
  {
    const PlayerMovementState state = map.GetPlayer()->GetMovementState();
    return state == PlayerMovementState::Walking || state == PlayerMovementState::Strafing || MovingBlock(map);
  }

  bool MoveHistory::IsAtRest(const Map& map)
  {
    return map.GetPlayer()->GetMovementState() == PlayerMovementState::Idle && !MovingBlock(map);
  }

  // Requests wait while a record is open or anything moves. Once the map is at rest, every waiting
  // request runs in one call, in the order asked. An undo moves records from mDone to mUndone, and
  // a redo moves them back. The start pose is noted on every call, so a step that begins in this
  // update knows where it came from.
  void MoveHistory::BeforeUpdate(Map& map)
  {
    if (!mOpen && IsAtRest(map))
      while (!mPending.empty())
      {
        const Request request = mPending.front();
        mPending.pop_front();
        std::vector<StepRecord>& from = request == Request::Undo ? mDone : mUndone;
        std::vector<StepRecord>& to = request == Request::Undo ? mUndone : mDone;
        Carry(map, request, from, to);
      }
    NoteStartPose(map);
  }

  // Group 0 means an ungrouped record, which moves alone. Otherwise records keep moving while the
  // next one has the same group. Example: mDone holds groups [0, 3, 3]; an undo moves both 3s and
  // leaves the 0. The records land in `to` in reverse order, so a later Carry takes them back in
  // their first order.
  void MoveHistory::Carry(Map& map, Request request, std::vector<StepRecord>& from, std::vector<StepRecord>& to)
  {
    if (from.empty())
      return;
    const std::uint32_t group = from.back().group;
    do
    {
      if (request == Request::Undo)
        Rewind(map, from.back());
      else
        Replay(map, from.back());
      to.push_back(std::move(from.back()));
      from.pop_back();
    } while (group != 0 && !from.empty() && from.back().group == group);
  }

  // Group numbers count up from 1, so an open group is never 0. The facing is kept so the group's
  // first record starts from it, even if turns come before that first step.
  void MoveHistory::BeginGroup(const Map& map)
  {
    mGroup = ++mLastGroup;
    mGroupFacing = PoseOf(map).facing;
  }

  void MoveHistory::NoteStartPose(const Map& map)
  {
    mPoseBeforeUpdate = PoseOf(map);
  }

  // A record opens in the first update that shows a walk, a sideways step or a sliding wall. A
  // turn alone opens none. The record is filed only once the player is idle and no wall moves, so
  // a step and its push become one record.
  void MoveHistory::AfterUpdate(const Map& map)
  {
    if (!mOpen && IsStepUnderWay(map))
      OpenRecord(map);
    if (!mOpen || !IsAtRest(map))
      return;

    StepRecord& record = *mOpen;
    record.after = PoseOf(map);
    if (record.push)
    {
      BlockMove& push = *record.push;
      push.textureAfter = TextureAt(map, push.to);
      // Read after the slide ends, so the flag shows whether the push put the block on a goal.
      push.onTargetAfter = map.GetTile(1, push.to.x, push.to.y)->mOnTarget;
      if (const Shape* shape = map.GetWall(push.to.x, push.to.y))
        push.colorAfter = shape->mColor;
    }
    mDone.push_back(std::move(record));
    mOpen.reset();
    // A new step starts a new line of history.
    mUndone.clear();
  }

  // The before pose is the one noted ahead of the update, because the step has already begun
  // moving by now. Only the first record of a group takes the group's start facing; clearing it
  // lets later records keep their own. The push data is taken while the block slides: its grid
  // position is the cell it leaves.
  void MoveHistory::OpenRecord(const Map& map)
  {
    StepRecord record;
    record.before = mPoseBeforeUpdate;
    record.group = mGroup;
    if (mGroup != 0 && mGroupFacing)
      record.before.facing = *mGroupFacing;
    mGroupFacing.reset();
    if (const Shape* shape = MovingBlock(map))
    {
      BlockMove push;
      push.from = glm::ivec2(shape->mGridPosition);
      push.to = push.from + OffsetOf(shape->mMoveDirection);
      push.block = ContentsAt(map, push.from);
      push.vacancy = ContentsAt(map, push.to);
      push.textureBefore = TextureAt(map, push.from);
      push.colorBefore = shape->mColor;
      record.push = push;
    }
    mOpen = std::move(record);
  }

  // The direction comes from the change in cell between the record's poses, and the push flag from
  // whether a push was recorded. Example: a step from (2,3) to (2,4) gives the step (0,1).
  std::vector<Rules::SolutionMove> MoveHistory::DoneMoves() const
  {
    std::vector<Rules::SolutionMove> moves;
    moves.reserve(mDone.size());
    for (const StepRecord& record : mDone)
    {
      const glm::ivec2 step = record.after.cell - record.before.cell;
      moves.push_back({Rules::DirectionOfStep(step.x, step.y), record.push.has_value()});
    }
    return moves;
  }
}
