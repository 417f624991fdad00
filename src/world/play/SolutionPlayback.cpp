// Handing a solution's moves to the player one by one.
#include "world/play/SolutionPlayback.h"

#include "world/map/Map.h"
#include "world/play/MoveHistory.h"
#include "world/play/Player.h"
#include "world/play/PointedWalk.h"
#include "world/rules/ActionPlan.h"

namespace Vellmarch
{
  SolutionPlayback::SolutionPlayback(std::vector<Rules::SolutionMove> moves) : mMoves(std::move(moves)) {}

  void SolutionPlayback::AskStepForward()
  {
    mPlaying = false;
    mForwardAsked = true;
    mBackAsked = false;
  }

  void SolutionPlayback::AskStepBack()
  {
    mPlaying = false;
    mBackAsked = true;
    mForwardAsked = false;
  }

  void SolutionPlayback::Faster()
  {
    // Speed stays within Paces: with five paces the index stops at 4.
    if (mSpeed + 1 < Paces.size())
      ++mSpeed;
  }

  void SolutionPlayback::Slower()
  {
    if (mSpeed > 0)
      --mSpeed;
  }

  void SolutionPlayback::BeforeUpdate(const Map& map, PointedWalk& walk, MoveHistory& history)
  {
    // A move is judged only once its walk has ended, no undo or redo is pending and the map is at
    // rest.
    if (walk.IsWalking() || history.PendingCount() != 0 || !MoveHistory::IsAtRest(map))
      return;
    // The history is the truth: one record for each move that stands.
    const std::size_t filed = history.UndoCount();
    // A handed-over move that filed no new record changed nothing, so the solution does not fit.
    if (mMoveUnderWay && filed == mMade)
    {
      mFailed = true;
      mPlaying = false;
    }
    mMoveUnderWay = false;
    // Taking mMade from the history also counts moves taken back by undo.
    mMade = filed;
    if (mFailed)
      return;
    if (mBackAsked)
    {
      mBackAsked = false;
      // Returning here makes a forward move wait at least one more call, until the undo has been
      // filed.
      if (mMade > 0)
        history.Ask(MoveHistory::Request::Undo);
      return;
    }
    if (IsAtEnd())
    {
      mPlaying = false;
      mForwardAsked = false;
      return;
    }
    if (!mPlaying && !mForwardAsked)
      return;
    mForwardAsked = false;

    const Player& player = *map.GetPlayer();
    const Rules::SolutionMove move = mMoves[mMade];
    Rules::ActionPlan plan;
    // The turns lead from the camera's present facing to the move's direction, then one step
    // forward; the only cell given is the start, and groupByPush false keeps the whole move in one
    // undo group.
    Rules::AppendTurns(plan.actions, Rules::DirectionOfCamera(player.GetCameraDir()), move.direction);
    plan.actions.push_back(Rules::PlanAction::Forward);
    const glm::vec3& position = player.GetPosition();
    walk.Start(plan, {glm::ivec2(static_cast<int>(position.x), static_cast<int>(position.z))}, false);
    mMoveUnderWay = true;
  }
}
