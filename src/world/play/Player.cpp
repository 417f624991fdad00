// The player's turns, steps and pushes and their animation, by the push rule.
#include "world/play/Player.h"

#include "core/StateContext.h"
#include "framework/Framework.h"
#include "resources/ResourceManager.h"
#include "resources/SoundHandle.h"
#include "world/map/Map.h"
#include "world/map/MapDirection.h"
#include "world/rules/Direction.h"

#include <algorithm>
#include <array>

namespace Vellmarch
{
  using Utils::PlayerActionType;

  namespace
  {
    // Steps, sideways steps and quarter turns all take two thirds of a second.
    constexpr double AnimationSpeed = 1.5;
    // Added to the camera's horizontal angle over one turn: negative for a left turn, positive for
    // a right turn.
    constexpr float QuarterTurn = 90.0f;

    // The actions a press can be remembered for or held down for, in the order they are tried.
    constexpr std::array<PlayerActionType, 6> MovementActions{
        PlayerActionType::MoveForward, PlayerActionType::MoveBackward, PlayerActionType::StrafeLeft,
        PlayerActionType::StrafeRight, PlayerActionType::TurnLeft,     PlayerActionType::TurnRight};

    float AspectRatioOf(const StateContext* context)
    {
      return static_cast<float>(context->framework->mWindowWidth) /
             static_cast<float>(context->framework->mWindowHeight);
    }

  }

  // Returns true only when an earlier Advance has reached the end, and then resets. The update
  // that finishes an animation therefore comes one update after the one that reached 1.
  bool Player::Animation::Finish()
  {
    if (percentage < 1.0f)
      return false;
    currentStep = 0.0f;
    percentage = 0.0f;
    return true;
  }

  // currentStep keeps growing past 1, and only percentage is clamped. Example: three steps of 0.4
  // give currentStep 1.2 and percentage 1.
  void Player::Animation::Advance(float step)
  {
    currentStep += step;
    percentage = std::clamp(currentStep, 0.0f, 1.0f);
  }

  Player::Player(StateContext* context, std::uint64_t ticksPerSecond)
    : mContext(context), mCamera(AspectRatioOf(context)), mTicksPerSecond(ticksPerSecond)
  {
  }

  void Player::Init(Map* map)
  {
    mMap = map;
  }

  // mCameraDir may be negative or 4 and above. Example: -1 % 4 is -1, plus 4 is 3, and 3 % 4 is 3.
  int Player::Facing() const
  {
    return (mCameraDir % 4 + 4) % 4;
  }

  // Gives the share of one animation done in this update. Example: 1000 ticks per second and 100
  // ticks elapsed give 0.1 s × 1.5 = 0.15.
  float Player::StepOfTicks(const unsigned long long& elapsed) const
  {
    return static_cast<float>(static_cast<double>(elapsed) / static_cast<double>(mTicksPerSecond) * AnimationSpeed);
  }

  void Player::UpdatePosition(Utils::PlayerActionMap& actions, const unsigned long long& elapsed)
  {
    // Busy is noted before Act, so mMovementEnded is true only in the update where the state
    // returned to Idle.
    const bool busy = mMovementState != PlayerMovementState::Idle;
    Act(actions, StepOfTicks(elapsed));
    // Runs after Act, so it sees only the movement flags that Act left up.
    RememberPress(actions);
    mMovementEnded = busy && mMovementState == PlayerMovementState::Idle;
  }

  // Takes the first up flag in MovementActions order and replaces any press remembered before.
  void Player::RememberPress(const Utils::PlayerActionMap& actions)
  {
    if (!mWalkingStyle.rememberPress)
      return;
    // Every movement flag still up was pressed while the player was busy: the rules of the
    // update carry out all the others or drop them.
    for (const auto type : MovementActions)
      if (actions.at(type).active)
      {
        mRememberedPress = type;
        return;
      }
  }

  // A remembered press wins over a held key. Held keys count only with hold to walk.
  std::optional<PlayerActionType> Player::NextMovement(const Utils::PlayerActionMap& actions) const
  {
    if (mRememberedPress)
      return mRememberedPress;
    if (!mWalkingStyle.holdToWalk)
      return std::nullopt;
    for (const auto type : MovementActions)
      if (actions.at(type).held)
        return type;
    return std::nullopt;
  }

  // Both the ended flag and the remembered press are cleared whether or not a movement starts. Act
  // runs again with the same elapsed, so the new movement advances in this same update instead of
  // pausing. The chosen flag is lowered afterwards in case Act left it up.
  bool Player::ContinueMoving(Utils::PlayerActionMap& actions, const unsigned long long& elapsed)
  {
    if (!mMovementEnded)
      return false;
    mMovementEnded = false;
    const std::optional<PlayerActionType> next = NextMovement(actions);
    mRememberedPress.reset();
    if (!next)
      return false;
    // Only the chosen movement acts; whatever else is up was the update's to carry out.
    for (auto& [type, action] : actions)
      action.active = type == *next;
    Act(actions, StepOfTicks(elapsed));
    actions.at(*next).active = false;
    mCamera.SetPosition(mPosition);
    return mMovementState != PlayerMovementState::Idle;
  }

  // Turns are tried before steps. A turn that starts sets the state to Turning, so no step starts
  // this update and its flags stay up for RememberPress. With both turn keys up, the left turn
  // wins and the right one stays up. A new turn advances in the update it starts.
  void Player::Act(Utils::PlayerActionMap& actions, float step)
  {
    Utils::PlayerAction& turnLeft = actions.at(PlayerActionType::TurnLeft);
    if (turnLeft.active && mMovementState == PlayerMovementState::Idle)
    {
      StartTurn(-QuarterTurn, static_cast<signed char>(Rules::CameraOf(Rules::TurnLeft(Rules::DirectionOfCamera(mCameraDir)))));
      turnLeft.active = false;
    }
    Utils::PlayerAction& turnRight = actions.at(PlayerActionType::TurnRight);
    if (turnRight.active && mMovementState == PlayerMovementState::Idle)
    {
      StartTurn(QuarterTurn, static_cast<signed char>(Rules::CameraOf(Rules::TurnRight(Rules::DirectionOfCamera(mCameraDir)))));
      turnRight.active = false;
    }
    if (mMovementState == PlayerMovementState::Turning)
      UpdateTurn(step);

    TryStepAction(actions, PlayerActionType::MoveForward, PlayerMovementState::Walking);
    TryStepAction(actions, PlayerActionType::MoveBackward, PlayerMovementState::Walking);
    TryStepAction(actions, PlayerActionType::StrafeLeft, PlayerMovementState::Strafing);
    TryStepAction(actions, PlayerActionType::StrafeRight, PlayerMovementState::Strafing);

    // Facings 1 and 3 are along x, so a walk changes x and a sideways step changes z; facings 0
    // and 2 swap the two axes.
    const bool facingX = Facing() % 2 == 1;
    if (mMovementState == PlayerMovementState::Walking)
      UpdateStep(mWalking, facingX, step);
    if (mMovementState == PlayerMovementState::Strafing)
      UpdateStep(mStrafing, !facingX, step);
  }

  // A restart is taken only while the player is idle. Otherwise its flag is left up.
  bool Player::Update(Utils::PlayerActionMap& actions, const unsigned long long& elapsed)
  {
    UpdatePosition(actions, elapsed);
    mCamera.SetPosition(mPosition);
    Utils::PlayerAction& restart = actions.at(PlayerActionType::RestartMap);
    if (!restart.active || mMovementState != PlayerMovementState::Idle)
      return false;
    restart.active = false;
    return true;
  }

  // The new direction is set at the start, so Facing already gives it while the camera still
  // turns.
  void Player::StartTurn(float delta, signed char newDirection)
  {
    mTurnStartAngle = mCamera.GetHorizontalAngle();
    mCameraDir = newDirection;
    mTurnDelta = delta;
    mMovementState = PlayerMovementState::Turning;
  }

  // The angle is set from the turn's start angle plus the share done, so no error builds up across
  // updates.
  void Player::UpdateTurn(float step)
  {
    if (mTurning.Finish())
    {
      mMovementState = PlayerMovementState::Idle;
      return;
    }
    mTurning.Advance(step);
    mCamera.SetHorizontalAngle(mTurnStartAngle + mTurning.percentage * mTurnDelta);
    mCamera.NormalizeAngles();
  }

  // The move is counted only once the animation is over. The position is copied from the camera,
  // and only the moving axis is overwritten.
  void Player::UpdateStep(Animation& animation, bool alongX, float step)
  {
    if (animation.Finish())
    {
      mMovementState = PlayerMovementState::Idle;
      mMoves += 1;
      return;
    }
    animation.Advance(step);
    const float coordinate = mMoveStart + animation.percentage * mMoveDelta;
    mPosition = mCamera.GetPosition();
    (alongX ? mPosition.x : mPosition.z) = coordinate;
  }

  // Example: if facing 0 gives ahead = (0, 1), then left = (1, 0), which is +x as the comment
  // below says. The default case covers StrafeRight and any other action.
  Player::CellStep Player::StepOf(PlayerActionType type) const
  {
    // The map's rows run along +z.
    const Rules::Step forward = Rules::StepOf(Rules::DirectionOfCamera(Facing()));
    const CellStep ahead{forward.dx, forward.dy};
    // Left of the facing direction: facing +z, the left hand points to +x.
    const CellStep left{ahead.dz, -ahead.dx};
    switch (type)
    {
    case PlayerActionType::MoveForward:
      return ahead;
    case PlayerActionType::MoveBackward:
      return {-ahead.dx, -ahead.dz};
    case PlayerActionType::StrafeLeft:
      return left;
    default:
      return {-left.dx, -left.dz};
    }
  }

  void Player::TryStepAction(Utils::PlayerActionMap& actions, PlayerActionType type, PlayerMovementState kind)
  {
    Utils::PlayerAction& action = actions.at(type);
    if (!action.active || mMovementState != PlayerMovementState::Idle)
      return;
    action.active = false;
    TryStep(StepOf(type), kind);
  }

  // The cells come from truncating the position. The cell ahead and the one behind it decide the
  // outcome through Rules::StepInto: a plain step, silence, a refusal sound, or a push.
  void Player::TryStep(CellStep step, PlayerMovementState kind)
  {
    const int cellX = static_cast<int>(mPosition.x);
    const int cellZ = static_cast<int>(mPosition.z);
    const int targetX = cellX + step.dx;
    const int targetZ = cellZ + step.dz;
    const int behindX = targetX + step.dx;
    const int behindZ = targetZ + step.dz;
    switch (Rules::StepInto(mMap->ContentAt(targetX, targetZ), mMap->IsFree(behindX, behindZ)))
    {
    case Rules::StepOutcome::Moved:
      StartStep(step, kind, cellX, cellZ);
      return;
    case Rules::StepOutcome::Blocked:
      return;
    case Rules::StepOutcome::BlockStuck:
      PlaySound("cannot.wav");
      return;
    case Rules::StepOutcome::Pushed:
      break;
    }
    // The rule allows the push; a block still sliding from the last push waits for its end.
    const Shape* block = mMap->GetWall(targetX, targetZ);
    // Stops when no wall is found in that cell, or the block there still slides from the last
    // push.
    if (!block || block->mMoveState != Shape::MoveState::Idle)
      return;
    // The push is counted and sounded before the wall is moved.
    mPushes += 1;
    PlaySound("push.wav");
    mMap->MoveWall(targetX, targetZ, behindX, behindZ, ShapeDirectionOf(Rules::DirectionOfStep(step.dx, step.dz)));
    StartStep(step, kind, cellX, cellZ);
  }

  // The player's cell stops blocking and the target cell starts blocking at the start, so the
  // target is occupied for the whole step. The delta is the step's ±1 along its one axis.
  void Player::StartStep(CellStep step, PlayerMovementState kind, int cellX, int cellZ)
  {
    mMap->SetTileIsBlocking(1, cellX, cellZ, false);
    mMap->SetTileIsBlocking(1, cellX + step.dx, cellZ + step.dz, true);
    const bool alongX = step.dx != 0;
    mMoveStart = alongX ? mPosition.x : mPosition.z;
    mMoveDelta = static_cast<float>(alongX ? step.dx : step.dz);
    mMovementState = kind;
  }

  // Looks up the sound resource by name on each call.
  void Player::PlaySound(const char* name) const
  {
    mContext->framework->PlaySound(
      mContext->resourceManager->GetResource<SoundHandle>(ResourceType::Sound, name)->mChunk.get());
  }
}
