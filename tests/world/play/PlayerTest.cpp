// The player: animated steps, sideways steps and quarter turns with their timing, presses
// that are dropped, the step rule with pushes and blocked pushes, counters and restarts.
#include "world/GameWorld.h"

#include <gtest/gtest.h>

using namespace Vellmarch;
using namespace Vellmarch::Test;
using Utils::PlayerActionType;

namespace
{
  // At a thirtieth of a second per update, 2/3 s reach the end on update 21; the update
  // after that finds the animation complete and ends it.
  constexpr int UpdatesToArrive = 21;
  // Counts the update that starts a step through the one that ends it: one more than
  // UpdatesToArrive.
  constexpr int UpdatesPerStep = 22;

  class PlayerTest : public ::testing::Test
  {
  protected:
    // Direction 2 is the default, which faces +x; LoadText hands back null when the text does not
    // load, so each test asserts on it.
    std::unique_ptr<Map> Load(const std::vector<std::string>& rows, int direction = 2)
    {
      TextMap text;
      text.rows = rows;
      text.direction = direction;
      return world.LoadText(text.Document());
    }

    void Updates(Map& map, int count)
    {
      for (int i = 0; i < count; ++i)
        world.Update(map);
    }

    const Player& PlayerOf(const Map& map) { return *map.GetPlayer(); }

    // One world serves a whole test, so its bound actions and audio carry over between maps loaded
    // in it.
    GameWorld world;
  };

  TEST_F(PlayerTest, AStepTakesItsUpdatesAndCountsOneMoveAtTheEnd)
  {
    auto map = Load({"#####", "#@  #", "#####"});
    ASSERT_NE(map, nullptr);
    const Player& player = PlayerOf(*map);
    // Cell (1, 1) has its centre at 1.5 on x and z; the height is 0.5.
    EXPECT_EQ(player.GetPosition(), glm::vec3(1.5f, 0.5f, 1.5f));

    world.Press(PlayerActionType::MoveForward);
    world.Update(*map);
    EXPECT_EQ(player.GetMovementState(), PlayerMovementState::Walking);
    EXPECT_GT(player.GetPosition().x, 1.5f); // the step advances in the update that starts it
    // The player grid frees the cell left and reserves the one entered as soon as the step starts.
    EXPECT_FALSE(map->GetTileIsBlocking(Map::PlayerGrid, 1, 1));
    EXPECT_TRUE(map->GetTileIsBlocking(Map::PlayerGrid, 2, 1));

    // One update started the step; 19 more make 20, still short of the cell.
    Updates(*map, UpdatesToArrive - 2);
    EXPECT_LT(player.GetPosition().x, 2.5f);
    world.Update(*map);
    EXPECT_EQ(player.GetPosition(), glm::vec3(2.5f, 0.5f, 1.5f));
    EXPECT_EQ(player.GetCamera()->GetPosition(), player.GetPosition());
    EXPECT_EQ(player.GetMovementState(), PlayerMovementState::Walking);
    // The move is not counted on arrival, only in the next update that ends the step.
    EXPECT_EQ(player.GetMoves(), 0u);

    world.Update(*map);
    EXPECT_EQ(player.GetMovementState(), PlayerMovementState::Idle);
    EXPECT_EQ(player.GetMoves(), 1u);
    EXPECT_EQ(player.GetPushes(), 0u);
  }

  TEST_F(PlayerTest, PressesDuringAStepAreDropped)
  {
    auto map = Load({"######", "#@   #", "######"});
    ASSERT_NE(map, nullptr);
    world.Press(PlayerActionType::MoveForward);
    world.Update(*map);
    // Updates 1 to 21 follow the starting update, the last of them ending the step.
    for (int update = 1; update < UpdatesPerStep; ++update)
    {
      // Including the update that ends the step: steps and turns are tried before the step
      // ends. A restart is answered after it, so it would be taken in that update.
      world.Press(PlayerActionType::MoveForward);
      world.Press(PlayerActionType::TurnLeft);
      if (update < UpdatesPerStep - 1)
        world.Press(PlayerActionType::RestartMap);
      // Update returns true only when a restart is taken, so false shows every press here was
      // dropped.
      EXPECT_FALSE(world.Update(*map)) << update;
    }
    EXPECT_EQ(PlayerOf(*map).GetMovementState(), PlayerMovementState::Idle);
    // Thirty more updates show no dropped press was kept for later.
    Updates(*map, 30);
    EXPECT_EQ(PlayerOf(*map).GetPosition().x, 2.5f);
    // Camera direction 1 is what map direction 2 gave at the start, so the TurnLeft presses never
    // turned the player.
    EXPECT_EQ(PlayerOf(*map).GetCameraDir(), 1);
    EXPECT_EQ(PlayerOf(*map).GetMoves(), 1u);
  }

  TEST_F(PlayerTest, AQuarterTurnEndsOnTheExactAngle)
  {
    auto map = Load({"#####", "# @ #", "#####"}, 3); // facing -z, angle 0
    ASSERT_NE(map, nullptr);
    const Player& player = PlayerOf(*map);
    world.Press(PlayerActionType::TurnLeft);
    world.Update(*map);
    EXPECT_EQ(player.GetMovementState(), PlayerMovementState::Turning);
    EXPECT_EQ(player.GetCameraDir(), 3); // -x
    // The starting update plus 20 more reach exactly 270 degrees, but the turn stays on until the
    // next update.
    Updates(*map, UpdatesToArrive - 1);
    EXPECT_EQ(player.GetCamera()->GetHorizontalAngle(), 270.0f);
    EXPECT_EQ(player.GetMovementState(), PlayerMovementState::Turning);
    world.Update(*map);
    EXPECT_EQ(player.GetMovementState(), PlayerMovementState::Idle);

    world.Press(PlayerActionType::TurnRight);
    world.Update(*map);
    // UpdateUntilIdle returns the updates it ran; with the starting one they make 22, the same as
    // a step.
    EXPECT_EQ(world.UpdateUntilIdle(*map) + 1, UpdatesPerStep);
    EXPECT_EQ(player.GetCamera()->GetHorizontalAngle(), 0.0f);
    EXPECT_EQ(player.GetCameraDir(), 2);
    EXPECT_EQ(player.GetMoves(), 0u); // turns are free
  }

  TEST_F(PlayerTest, AStepPressedWhenTheTurnEndsStartsButNotOneDuringIt)
  {
    auto map = Load({"#####", "#   #", "# @ #", "#   #", "#####"}, 2); // facing +x
    ASSERT_NE(map, nullptr);
    const Player& player = PlayerOf(*map);
    world.Press(PlayerActionType::TurnRight); // to +z
    world.Update(*map);
    world.Press(PlayerActionType::MoveForward);
    // The turn started in the earlier update, so the forward press falls inside the turn and is
    // dropped: 21 updates end the turn with the player still in place.
    Updates(*map, UpdatesToArrive);
    EXPECT_EQ(player.GetMovementState(), PlayerMovementState::Idle);
    EXPECT_EQ(player.GetPosition(), glm::vec3(2.5f, 0.5f, 2.5f));

    world.Press(PlayerActionType::TurnRight); // to -x
    // After 21 updates the angle has arrived but the turn has not ended, so the next press reaches
    // the ending update.
    Updates(*map, UpdatesToArrive);
    world.Press(PlayerActionType::MoveForward); // reaches the update that ends the turn
    world.Update(*map);
    EXPECT_EQ(player.GetMovementState(), PlayerMovementState::Walking);
    world.UpdateUntilIdle(*map);
    EXPECT_EQ(player.GetPosition(), glm::vec3(1.5f, 0.5f, 2.5f));
  }

  TEST_F(PlayerTest, StepsAndStrafesGoWhereTheFacingSays)
  {
    // From the centre of a 3 x 3 room, facing each way: forward, backward, left and right.
    struct Case
    {
      int direction;
      PlayerActionType action;
      glm::vec3 arrival;
    };
    // Forward from direction 1 is +z, from 2 +x, from 3 -z and from 4 -x; strafes go a quarter
    // round from the facing.
    const Case cases[] = {
      {1, PlayerActionType::MoveForward, {2.5f, 0.5f, 3.5f}},  {1, PlayerActionType::MoveBackward, {2.5f, 0.5f, 1.5f}},
      {1, PlayerActionType::StrafeLeft, {3.5f, 0.5f, 2.5f}},   {1, PlayerActionType::StrafeRight, {1.5f, 0.5f, 2.5f}},
      {2, PlayerActionType::MoveForward, {3.5f, 0.5f, 2.5f}},  {2, PlayerActionType::StrafeLeft, {2.5f, 0.5f, 1.5f}},
      {3, PlayerActionType::MoveForward, {2.5f, 0.5f, 1.5f}},  {3, PlayerActionType::StrafeRight, {3.5f, 0.5f, 2.5f}},
      {4, PlayerActionType::MoveForward, {1.5f, 0.5f, 2.5f}},  {4, PlayerActionType::StrafeLeft, {2.5f, 0.5f, 3.5f}},
      {4, PlayerActionType::MoveBackward, {3.5f, 0.5f, 2.5f}},
    };
    for (const Case& test : cases)
    {
      auto map = Load({"#####", "#   #", "# @ #", "#   #", "#####"}, test.direction);
      ASSERT_NE(map, nullptr);
      world.Press(test.action);
      world.Update(*map);
      const bool sideways =
        test.action == PlayerActionType::StrafeLeft || test.action == PlayerActionType::StrafeRight;
      EXPECT_EQ(map->GetPlayer()->GetMovementState(),
                sideways ? PlayerMovementState::Strafing : PlayerMovementState::Walking);
      world.UpdateUntilIdle(*map);
      EXPECT_EQ(map->GetPlayer()->GetPosition(), test.arrival)
        << "direction " << test.direction << ", action " << int(test.action);
      // A strafe counts as a move just as a step does.
      EXPECT_EQ(map->GetPlayer()->GetMoves(), 1u);
    }
  }

  TEST_F(PlayerTest, OnlyTheFirstStepActionOfAnUpdateIsTaken)
  {
    auto map = Load({"#####", "#   #", "# @ #", "#   #", "#####"}, 2);
    ASSERT_NE(map, nullptr);
    world.Press(PlayerActionType::StrafeRight);
    world.Press(PlayerActionType::MoveBackward);
    // StrafeRight was pressed first, yet the player ends a cell to -x, where MoveBackward goes
    // when facing +x: the order of the presses does not decide which action is taken.
    world.Update(*map);
    for (const auto& [type, action] : world.Actions())
      EXPECT_FALSE(action.active) << int(type);
    world.UpdateUntilIdle(*map);
    EXPECT_EQ(map->GetPlayer()->GetPosition(), glm::vec3(1.5f, 0.5f, 2.5f));
  }

  TEST_F(PlayerTest, WallsAndTheMapsEdgeStopTheStepSilently)
  {
    world.OpenAudio();
    // Not closed by walls: the player stands on the edge of the map.
    auto map = Load({"@ #"}, 4);
    ASSERT_NE(map, nullptr);
    for (PlayerActionType action : {PlayerActionType::MoveForward, PlayerActionType::StrafeLeft,
                                    PlayerActionType::StrafeRight})
    {
      world.Press(action);
      world.Update(*map);
      EXPECT_EQ(map->GetPlayer()->GetMovementState(), PlayerMovementState::Idle);
      EXPECT_FALSE(world.Actions().at(action).active);
    }
    world.Press(PlayerActionType::MoveBackward);
    world.Update(*map);
    world.UpdateUntilIdle(*map);
    world.Press(PlayerActionType::MoveBackward); // into the wall
    world.Update(*map);
    EXPECT_EQ(map->GetPlayer()->GetPosition(), glm::vec3(1.5f, 0.5f, 0.5f));
    EXPECT_EQ(map->GetPlayer()->GetMoves(), 1u);
    // A step refused by a wall or the edge plays no sound, unlike a refused push.
    EXPECT_EQ(world.PlayingSounds(), 0);
  }

  TEST_F(PlayerTest, PushesCountAtOnceAndSoundTheirOutcome)
  {
    world.OpenAudio();
    // The player at x=1 faces a block at x=2; the block at x=5 stops the block after it has been
    // pushed twice.
    auto map = Load({"#######", "#@$  $#", "#######"});
    ASSERT_NE(map, nullptr);
    const Player& player = PlayerOf(*map);
    world.Press(PlayerActionType::MoveForward);
    world.Update(*map);
    // The push counts at the start of the step, while the move counts only when the step ends.
    EXPECT_EQ(player.GetPushes(), 1u);
    EXPECT_EQ(player.GetMoves(), 0u);
    EXPECT_EQ(world.PlayingSounds(), 1); // push.wav
    EXPECT_EQ(map->GetWall(2, 1)->mMoveState, Shape::MoveState::Moving);
    EXPECT_EQ(map->GetTile(1, 2, 1)->mDestinationTile, map->GetTile(1, 3, 1));
    world.UpdateUntilIdle(*map);
    EXPECT_EQ(player.GetMoves(), 1u);

    // The block now rests against the other block: the push is refused with a sound.
    world.StopSounds();
    world.Press(PlayerActionType::MoveForward);
    world.Update(*map);
    world.UpdateUntilIdle(*map);
    world.Press(PlayerActionType::MoveForward);
    world.Update(*map);
    EXPECT_EQ(player.GetPosition(), glm::vec3(3.5f, 0.5f, 1.5f));
    EXPECT_EQ(player.GetPushes(), 2u);
    // The refused push adds neither a push nor a move: 2 of each remain from the two pushes made.
    EXPECT_EQ(player.GetMoves(), 2u);
    EXPECT_EQ(world.PlayingSounds(), 2); // push.wav, then cannot.wav
    EXPECT_NE(map->GetWall(4, 1), nullptr);
    EXPECT_NE(map->GetWall(5, 1), nullptr);
    EXPECT_FALSE(world.Actions().at(PlayerActionType::MoveForward).active);
  }

  TEST_F(PlayerTest, BlocksCanBePushedBackwardAndSideways)
  {
    auto map = Load({"######", "#    #", "# $$@#", "#    #", "######"});
    ASSERT_NE(map, nullptr);
    world.Press(PlayerActionType::MoveBackward); // facing +x, the block behind at (3, 2) meets the other block
    world.Update(*map);
    EXPECT_EQ(map->GetPlayer()->GetPushes(), 0u);
    world.Press(PlayerActionType::StrafeRight); // to +z
    world.Update(*map);
    world.UpdateUntilIdle(*map);
    world.Press(PlayerActionType::MoveBackward); // to (3, 3), nothing there
    world.Update(*map);
    world.UpdateUntilIdle(*map);
    world.Press(PlayerActionType::StrafeLeft); // to -z: pushes the block at (3, 2) north
    world.Update(*map);
    world.UpdateUntilIdle(*map);
    EXPECT_NE(map->GetWall(3, 1), nullptr);
    EXPECT_EQ(map->GetWall(3, 2), nullptr);
    EXPECT_EQ(map->GetPlayer()->GetPosition(), glm::vec3(3.5f, 0.5f, 2.5f));
    EXPECT_EQ(map->GetPlayer()->GetPushes(), 1u);
    // The refused push counts nothing; the three moves are the strafe, the backward step and the
    // step that pushed.
    EXPECT_EQ(map->GetPlayer()->GetMoves(), 3u);
  }

  TEST_F(PlayerTest, ABlockThatIsStillSlidingIsNotPushed)
  {
    auto map = Load({"#######", "#@$   #", "#######"});
    ASSERT_NE(map, nullptr);
    // The block is set sliding from (2, 1) to (3, 1) just before the player tries to push it.
    map->MoveWall(2, 1, 3, 1, ShapeDirection::East);
    world.Press(PlayerActionType::MoveForward);
    world.Update(*map);
    EXPECT_EQ(map->GetPlayer()->GetMovementState(), PlayerMovementState::Idle);
    EXPECT_EQ(map->GetPlayer()->GetPushes(), 0u);
  }

  TEST_F(PlayerTest, RestartIsAnsweredOnlyWhenIdle)
  {
    auto map = Load({"#####", "#@  #", "#####"});
    ASSERT_NE(map, nullptr);
    world.Press(PlayerActionType::MoveForward);
    world.Press(PlayerActionType::RestartMap);
    EXPECT_FALSE(world.Update(*map));
    // A restart pressed with a step is cleared, not kept until the player is idle.
    EXPECT_FALSE(world.Actions().at(PlayerActionType::RestartMap).active);
    world.UpdateUntilIdle(*map);
    world.Press(PlayerActionType::RestartMap);
    EXPECT_TRUE(world.Update(*map));
    EXPECT_FALSE(world.Actions().at(PlayerActionType::RestartMap).active);
  }

  TEST_F(PlayerTest, EveryActionMustBeBound)
  {
    auto map = Load({"#####", "#@  #", "#####"});
    ASSERT_NE(map, nullptr);
    world.Actions().erase(PlayerActionType::StrafeRight);
    // Update looks the actions up with at, so a missing binding throws out_of_range.
    EXPECT_THROW(world.Update(*map), std::out_of_range);
  }
}
