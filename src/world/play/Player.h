// The first-person body that walks through a map: it owns the camera, turns the player
// actions into animated grid steps, quarter turns and block pushes, and counts the moves
// and pushes of the current map.
#pragma once

#include "framework/PlayerAction.h"
#include "render/Camera.h"
#include "world/map/WalkingStyle.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace Vellmarch
{
  class Map;
  struct StateContext;

  enum class PlayerMovementState : std::uint8_t
  {
    Idle = 0,
    Walking = 1, // a forward or backward step
    Strafing = 2, // a sideways step
    Turning = 3
  };

  class Player
  {
  public:
    // ticksPerSecond converts the updates' counter ticks into seconds. The context must hold
    // the framework (window size, sound) and the resource manager (the sounds).
    Player(StateContext* context, std::uint64_t ticksPerSecond);

    void Init(Map* map);

    Camera* GetCamera() { return &mCamera; }
    const Camera* GetCamera() const { return &mCamera; }
    void SetPosition(const glm::vec3& position) { mPosition = position; }
    const glm::vec3& GetPosition() const { return mPosition; }
    std::uint32_t GetCurrentSectorID() const { return mCurrentSectorID; }
    void SetCurrentSectorID(std::uint32_t sectorID) { mCurrentSectorID = sectorID; }
    // 0 faces +z, 1 +x, 2 -z, 3 -x.
    void SetCameraDir(signed char direction) { mCameraDir = direction; }
    signed char GetCameraDir() const { return mCameraDir; }
    std::uint32_t GetMoves() const { return mMoves; }
    std::uint32_t GetPushes() const { return mPushes; }
    PlayerMovementState GetMovementState() const { return mMovementState; }

    // One update of turning, stepping and pushing; elapsed is the update's step in ticks.
    void UpdatePosition(Utils::PlayerActionMap& actions, const unsigned long long& elapsed);
    // UpdatePosition, then the camera follows; true when the player asks for a restart.
    bool Update(Utils::PlayerActionMap& actions, const unsigned long long& elapsed);
    // Right after an update in which a step or turn ended: starts the remembered press or,
    // with hold to walk, the held movement, and advances it by elapsed. True when it began.
    bool ContinueMoving(Utils::PlayerActionMap& actions, const unsigned long long& elapsed);
    // Only hold to walk and remember one press are the player's; the pace is the map's.
    void SetWalkingStyle(const WalkingStyle& style) { mWalkingStyle = style; }
    // The movement press waiting for the current step or turn to end.
    std::optional<Utils::PlayerActionType> GetRememberedPress() const { return mRememberedPress; }
    // A step or turn ended in the last update and nothing new began yet.
    bool HasMovementEnded() const { return mMovementEnded; }
    // The press ContinueMoving carries out next, whatever the walking style: the next action
    // of a pointed way, which follows the step that ended without a pause.
    void QueuePress(Utils::PlayerActionType type) { mRememberedPress = type; }

    // Set by the play state.
    std::string mName = "John";
    std::uint32_t mMoves = 0;
    std::uint32_t mPushes = 0;

  private:
    // Progress of one kind of animation; both are 0 while it is not running.
    struct Animation
    {
      // True once the animation had reached its end before this update: it is over.
      bool Finish();
      void Advance(float step);

      float currentStep = 0.0f;
      float percentage = 0.0f;
    };

    struct CellStep
    {
      int dx = 0;
      int dz = 0;
    };

    // Turns and steps for the actions that are active: the rules of one update.
    void Act(Utils::PlayerActionMap& actions, float step);
    // Keeps a movement press that could not be carried out because the player was busy.
    void RememberPress(const Utils::PlayerActionMap& actions);
    // What to do next without a new press: the remembered press, else a held movement.
    std::optional<Utils::PlayerActionType> NextMovement(const Utils::PlayerActionMap& actions) const;
    float StepOfTicks(const unsigned long long& elapsed) const;
    void StartTurn(float delta, signed char newDirection);
    void UpdateTurn(float step);
    void TryStepAction(Utils::PlayerActionMap& actions, Utils::PlayerActionType type, PlayerMovementState kind);
    void TryStep(CellStep step, PlayerMovementState kind);
    void StartStep(CellStep step, PlayerMovementState kind, int cellX, int cellZ);
    void UpdateStep(Animation& animation, bool alongX, float step);
    // The facing direction brought into 0 to 3.
    int Facing() const;
    CellStep StepOf(Utils::PlayerActionType type) const;
    void PlaySound(const char* name) const;

    StateContext* mContext;
    Map* mMap = nullptr;
    Camera mCamera;
    std::uint64_t mTicksPerSecond;
    glm::vec3 mPosition{0.0f, 0.5f, 0.0f};
    float mTurnStartAngle = 0.0f;
    float mTurnDelta = 0.0f;
    float mMoveStart = 0.0f;
    float mMoveDelta = 0.0f;
    std::uint32_t mCurrentSectorID = 0;
    signed char mCameraDir = 0;
    PlayerMovementState mMovementState = PlayerMovementState::Idle;
    Animation mWalking;
    Animation mStrafing;
    Animation mTurning;
    WalkingStyle mWalkingStyle;
    std::optional<Utils::PlayerActionType> mRememberedPress;
    // A step or turn ended in the last update and nothing new began.
    bool mMovementEnded = false;
  };
}
