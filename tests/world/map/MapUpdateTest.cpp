// The map update: sliding blocks settle into their new cells, goals recolour them with a
// sound, and the map completes when every goal holds a pushed block.
#include "world/GameWorld.h"

#include <gtest/gtest.h>

using namespace Vellmarch;
using namespace Vellmarch::Test;
using Utils::PlayerActionType;

namespace
{
  constexpr int UpdatesPerPush = 22;

  class MapUpdateTest : public ::testing::Test
  {
  protected:
    std::unique_ptr<Map> Load(const std::vector<std::string>& rows, int direction = 2)
    {
      TextMap text;
      text.rows = rows;
      text.direction = direction;
      return world.LoadText(text.Document());
    }

    // One press of the action and the updates until everything rests again.
    void Act(Map& map, PlayerActionType action)
    {
      world.Press(action);
      world.Update(map);
      world.UpdateUntilIdle(map);
    }

    static unsigned char TextureAt(const Map& map, int x, int y)
    {
      return map.GetTile(1, x, y)->GetParam<unsigned char>(MapHandler::GetTileParams(1), "Texture",
                                                           TParamType::Texture, "");
    }

    GameWorld world;
  };

  TEST_F(MapUpdateTest, ABlockPushedOntoAGoalAndOffIt)
  {
    world.OpenAudio();
    auto map = Load({"#######", "#@$.  #", "#######"});
    ASSERT_NE(map, nullptr);
    const Shape* block = map->GetWall(2, 1);
    ASSERT_NE(block, nullptr);

    world.Press(PlayerActionType::MoveForward);
    for (int update = 1; update < UpdatesPerPush; ++update)
      world.Update(*map);
    // Still in its old cell until the slide reports its end.
    EXPECT_EQ(map->GetWall(2, 1), block);
    EXPECT_EQ(block->GetTransforms()[0]->GetPosition().x, 3.0f);
    EXPECT_FALSE(map->MapCompleted());
    world.StopSounds();
    world.Update(*map);

    EXPECT_EQ(map->GetWall(3, 1), block);
    EXPECT_EQ(map->GetWall(2, 1), nullptr);
    EXPECT_EQ(block->mMoveState, Shape::MoveState::Idle);
    EXPECT_EQ(map->GetTile(1, 3, 1)->mTypeID, 1);
    EXPECT_EQ(map->GetTile(1, 2, 1)->mTypeID, 0);
    EXPECT_EQ(map->GetTile(1, 3, 1)->mDestinationTile, nullptr);
    EXPECT_EQ(TextureAt(*map, 3, 1), 2);
    EXPECT_TRUE(map->GetTile(1, 3, 1)->mOnTarget);
    EXPECT_EQ(block->mColor, Map::GoalColor);
    EXPECT_FALSE(map->GetTileIsBlocking(Map::WallGrid, 2, 1));
    EXPECT_TRUE(map->GetTileIsBlocking(Map::WallGrid, 3, 1));
    EXPECT_EQ(world.PlayingSounds(), 1); // goal.wav
    EXPECT_TRUE(map->MapCompleted());
    EXPECT_EQ(map->GetPlayer()->GetMoves(), 1u);

    for (int update = 0; update < 10; ++update)
      world.Update(*map);
    EXPECT_EQ(world.PlayingSounds(), 1); // once

    world.StopSounds();
    Act(*map, PlayerActionType::MoveForward);
    EXPECT_EQ(map->GetWall(4, 1), block);
    EXPECT_EQ(TextureAt(*map, 4, 1), 1);
    EXPECT_FALSE(map->GetTile(1, 4, 1)->mOnTarget);
    EXPECT_FALSE(block->mColor.has_value());
    EXPECT_EQ(world.PlayingSounds(), 1); // only push.wav
    EXPECT_TRUE(map->MapCompleted());   // completion is never taken back
  }

  TEST_F(MapUpdateTest, ABlockPushedFromGoalToGoalSoundsNoMore)
  {
    world.OpenAudio();
    auto map = Load({"######", "#@$..#", "######"});
    ASSERT_NE(map, nullptr);
    Act(*map, PlayerActionType::MoveForward);
    world.StopSounds();
    Act(*map, PlayerActionType::MoveForward);
    EXPECT_EQ(map->GetWall(4, 1)->mColor, Map::GoalColor);
    EXPECT_EQ(world.PlayingSounds(), 1); // push.wav alone
  }

  TEST_F(MapUpdateTest, AWallColourGivenInTheMapIsNotRestored)
  {
    TextMap text;
    text.rows = {"######", "#@ . #", "######"};
    text.extraWalls = {"{\"X\": 2, \"Y\": 1, \"TypeID\": 1, \"Parameters\": [{\"Type\": \"Texture\", \"Name\": "
                       "\"Texture\", \"Value\": 1}, {\"Type\": \"Color\", \"Name\": \"Texture Color\", \"Value\": "
                       "\"200,10,10\"}]}"};
    auto map = world.LoadText(text.Document());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetWall(2, 1)->mColor, glm::vec3(200, 10, 10));
    Act(*map, PlayerActionType::MoveForward);
    EXPECT_EQ(map->GetWall(3, 1)->mColor, Map::GoalColor);
    Act(*map, PlayerActionType::MoveForward);
    EXPECT_FALSE(map->GetWall(4, 1)->mColor.has_value());
  }

  TEST_F(MapUpdateTest, CompletionCountsBlocksPushedOntoGoals)
  {
    // Without goals the first update completes the map.
    auto empty = Load({"####", "#@ #", "####"});
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->MapCompleted());
    world.Update(*empty);
    EXPECT_TRUE(empty->MapCompleted());

    // A block that starts on a goal covers it only once a push puts a block there.
    auto started = Load({"#######", "#@$ * #", "#.    #", "#######"});
    ASSERT_NE(started, nullptr);
    world.Update(*started);
    EXPECT_FALSE(started->MapCompleted());
    Act(*started, PlayerActionType::MoveForward);
    EXPECT_FALSE(started->MapCompleted());

    // More blocks than goals: the goals decide.
    auto spare = Load({"########", "#@$.  $#", "#      #", "########"});
    ASSERT_NE(spare, nullptr);
    Act(*spare, PlayerActionType::MoveForward);
    EXPECT_TRUE(spare->MapCompleted());

    // Two goals: the first push is not enough.
    auto two = Load({"#######", "#@$.  #", "#  $. #", "#######"});
    ASSERT_NE(two, nullptr);
    Act(*two, PlayerActionType::MoveForward);
    EXPECT_FALSE(two->MapCompleted());
    Act(*two, PlayerActionType::StrafeRight);
    Act(*two, PlayerActionType::MoveForward);
    EXPECT_EQ(two->GetPlayer()->GetPosition(), glm::vec3(3.5f, 0.5f, 2.5f));
    EXPECT_TRUE(two->MapCompleted());
  }

  TEST_F(MapUpdateTest, LookupsAndMoveWall)
  {
    auto map = Load({"#####", "#@$ #", "#####"});
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetTile(1, -1, 0), nullptr);
    EXPECT_EQ(map->GetTile(1, 5, 0), nullptr);
    EXPECT_EQ(map->GetTile(1, 0, 3), nullptr);
    EXPECT_EQ(map->GetWall(5, 1), nullptr);
    EXPECT_EQ(map->GetWall(3, 1), nullptr);

    // No shape on the cell: nothing starts and the tile keeps its destination.
    map->MoveWall(3, 1, 4, 1, ShapeDirection::East);
    EXPECT_EQ(map->GetTile(1, 3, 1)->mDestinationTile, nullptr);
    // A move towards a cell outside the map has no destination tile.
    map->MoveWall(2, 1, 2, 3, ShapeDirection::South);
    EXPECT_EQ(map->GetWall(2, 1)->mMoveState, Shape::MoveState::Start);
    EXPECT_EQ(map->GetWall(2, 1)->mMoveDirection, ShapeDirection::South);
    EXPECT_EQ(map->GetTile(1, 2, 1)->mDestinationTile, nullptr);
    // The slide ends without a tile to move to: the block stays where it was, finished.
    for (int update = 0; update < UpdatesPerPush; ++update)
      world.Update(*map);
    EXPECT_EQ(map->GetWall(2, 1)->mMoveState, Shape::MoveState::Finished);
    EXPECT_TRUE(map->GetTileIsBlocking(Map::WallGrid, 2, 1));
  }

  TEST_F(MapUpdateTest, WallsAndTilesByID)
  {
    TextMap text;
    text.rows = {"####", "#@ #", "####"};
    text.extraWalls = {"{\"X\": 3, \"Y\": 1, \"TypeID\": 1, \"Parameters\": [{\"Type\": \"ID\", \"Name\": \"ID\", "
                       "\"Value\": 42}, {\"Type\": \"Decal\", \"Name\": \"Decal\", \"Value\": 8}]}",
                       "{\"X\": 0, \"Y\": 1, \"TypeID\": 1, \"Parameters\": [{\"Type\": \"ID\", \"Name\": \"ID\", "
                       "\"Value\": 43}]}"};
    auto map = world.LoadText(text.Document());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetWallByID(0, 42), map->GetWall(3, 1));
    EXPECT_EQ(map->GetWallByID(0, 43), nullptr); // carries no decal
    EXPECT_EQ(map->GetTileByID(1, 43), map->GetTile(1, 0, 1));
    EXPECT_EQ(map->GetTileByID(1, 42), map->GetTile(1, 3, 1));
    EXPECT_EQ(map->GetTileByID(1, 44), nullptr);
    EXPECT_EQ(map->GetTileByID(0, 42), nullptr);
  }

  TEST_F(MapUpdateTest, PressesThatCannotBeTakenAreClearedEveryUpdate)
  {
    auto map = Load({"#####", "#@$ #", "#####"});
    ASSERT_NE(map, nullptr);
    world.Press(PlayerActionType::MoveForward);
    world.Update(*map);
    for (int update = 1; update < UpdatesPerPush; ++update)
    {
      for (auto& [type, action] : world.Actions())
        action.active = true;
      world.Update(*map);
      for (const auto& [type, action] : world.Actions())
        EXPECT_FALSE(action.active) << int(type);
    }
    EXPECT_EQ(map->GetPlayer()->GetPushes(), 1u);
  }
}
