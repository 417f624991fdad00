// The feel of walking the player can choose: each step speed plays the shipped maps through
// with the solver's moves and the same counts; hold to walk crosses the first map's corridor
// and pushes its block home on one key-down and one key-up, without a pause between steps;
// a press remembered during a step is done when it ends; undo still takes one step at a time.
#include "world/GameSession.h"

#include "core/StateManager.h"
#include "framework/Framework.h"
#include "states/MapCompletedState.h"
#include "states/PlayState.h"
#include "world/map/Map.h"
#include "world/play/MoveHistory.h"

using namespace Vellmarch;
using namespace Vellmarch::Test;
using Utils::PlayerActionType;

namespace
{
  class WalkingStyleTest : public GameSession
  {
  protected:
    GameSettings& Settings() { return *services.GetFramework().mGameSettings; }

    SDL_Scancode KeyOf(PlayerActionType action)
    {
      return static_cast<SDL_Scancode>(StateManager::mPlayerActions.at(action).key);
    }

    PlayerMovementState State() { return CurrentMap().GetPlayer()->GetMovementState(); }

    // A new game on an emptied stack, as after closing the game.
    void NewGame()
    {
      services.Manager().RequestStatePurge();
      services.Manager().ProcessPendingStateRequests();
      StartNewGame({"Ann"});
    }
  };
}

TEST_F(WalkingStyleTest, EverySpeedPlaysTheMapsThroughWithTheSameCounts)
{
  const struct
  {
    StepSpeed speed;
    int updatesPerStep;
  } speeds[] = {{StepSpeed::Normal, 20}, {StepSpeed::Fast, 10}, {StepSpeed::VeryFast, 5}};
  for (const auto& [speed, updatesPerStep] : speeds)
  {
    SCOPED_TRACE(StepSpeedName(speed));
    Settings().stepSpeed = speed;
    NewGame();

    // The step's length in updates: it moves on each of them (one more where the float sum
    // falls short of the whole) and ends in the next.
    services.KeyDown(KeyOf(PlayerActionType::MoveForward));
    int updates = 1;
    for (services.Update(); State() != PlayerMovementState::Idle && updates < 100; ++updates)
      services.Update();
    EXPECT_NEAR(updates - 1, updatesPerStep, 1);
    EXPECT_EQ(CurrentMap().GetPlayer()->GetMoves(), 1u);
    Act(PlayerActionType::RestartMap);

    for (std::uint32_t mapID = 1; mapID <= NumberOfMaps; ++mapID)
    {
      const MapSolution solution = Solve(mapID);
      PlayLetters(solution.letters);
      services.Update();
      const MapCompletedState& completed = Top<MapCompletedState>();
      EXPECT_EQ(completed.GetData().moves, std::to_string(solution.moves));
      EXPECT_EQ(completed.GetData().pushes, std::to_string(solution.pushes));
      services.KeyDown(SDL_SCANCODE_RETURN);
    }
    services.Update();
    services.KeyDown(SDL_SCANCODE_RETURN);
    ASSERT_EQ(Find<PlayState>(), nullptr) << "game over led back to the main menu";
  }
}

TEST_F(WalkingStyleTest, HoldToWalkCrossesTheCorridorOnOneKeyDownAndOneKeyUp)
{
  Settings().holdToWalk = true;
  StartNewGame({"Ann"});
  const MapSolution solution = Solve(1);
  // One step alone: the updates that move it, and the one in which it ends.
  services.KeyDown(KeyOf(PlayerActionType::MoveForward));
  int stepUpdates = 1;
  for (services.Update(); State() != PlayerMovementState::Idle && stepUpdates < 100; ++stepUpdates)
    services.Update();
  Act(PlayerActionType::RestartMap);

  services.KeyHold(KeyOf(PlayerActionType::MoveForward));
  int updates = 0;
  int standing = 0;
  while (!CurrentMap().MapCompleted() && updates < 400)
  {
    services.Update();
    ++updates;
    standing += State() == PlayerMovementState::Idle ? 1 : 0;
  }
  services.KeyUp(KeyOf(PlayerActionType::MoveForward));
  ASSERT_TRUE(CurrentMap().MapCompleted()) << "six steps along the corridor and two pushes";
  EXPECT_EQ(CurrentMap().GetPlayer()->GetMoves(), solution.moves);
  EXPECT_EQ(CurrentMap().GetPlayer()->GetPushes(), solution.pushes);
  EXPECT_EQ(standing, 1) << "the player stood still only once the block was home";
  EXPECT_EQ(updates, static_cast<int>(solution.moves) * (stepUpdates - 1) + 1)
      << "each step starts in the update in which the one before ends";
  EXPECT_EQ(Play().GetMoveHistory().UndoCount(), solution.moves) << "each step of the walk is its own undo";
}

TEST_F(WalkingStyleTest, WithoutHoldToWalkAHeldKeyStepsOnce)
{
  StartNewGame({"Ann"});
  services.KeyHold(KeyOf(PlayerActionType::MoveForward));
  services.Update(100);
  services.KeyUp(KeyOf(PlayerActionType::MoveForward));
  EXPECT_EQ(CurrentMap().GetPlayer()->GetMoves(), 1u);
}

TEST_F(WalkingStyleTest, AHeldKeyStopsAtItsReleaseAndAtAWall)
{
  Settings().holdToWalk = true;
  StartNewGame({"Ann"});
  // Facing east along the corridor: the second step is under way when the key comes up.
  services.KeyHold(KeyOf(PlayerActionType::MoveForward));
  services.Update(30);
  services.KeyUp(KeyOf(PlayerActionType::MoveForward));
  UpdateUntilIdle();
  EXPECT_EQ(CurrentMap().GetPlayer()->GetMoves(), 2u) << "the step under way ends; no more";

  // Turned to the corridor's north wall, the held key meets it and nothing else happens.
  Act(PlayerActionType::TurnLeft);
  services.KeyHold(KeyOf(PlayerActionType::MoveForward));
  services.Update(60);
  EXPECT_EQ(State(), PlayerMovementState::Idle);
  EXPECT_EQ(CurrentMap().GetPlayer()->GetMoves(), 2u);
  services.KeyUp(KeyOf(PlayerActionType::MoveForward));
}

TEST_F(WalkingStyleTest, APressDuringAStepIsRememberedOnlyWhenChosen)
{
  for (const bool remember : {false, true})
  {
    SCOPED_TRACE(remember);
    Settings().rememberPress = remember;
    NewGame();
    services.KeyDown(KeyOf(PlayerActionType::MoveForward));
    services.Update(5);
    services.KeyDown(KeyOf(PlayerActionType::TurnLeft));
    services.Update(10);
    services.KeyDown(KeyOf(PlayerActionType::MoveForward));
    UpdateUntilIdle();
    EXPECT_EQ(CurrentMap().GetPlayer()->GetMoves(), remember ? 2u : 1u) << "the later press wins";
    EXPECT_EQ(CurrentMap().GetPlayer()->GetCameraDir(), 1) << "the turn pressed first was replaced";
    EXPECT_EQ(Play().GetMoveHistory().UndoCount(), remember ? 2u : 1u);
  }
}
