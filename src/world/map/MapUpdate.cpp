// The map's update: the player acts, pushed blocks land, goals and completion.
#include "world/map/Map.h"

#include "world/play/Player.h"

#include "core/StateContext.h"
#include "framework/Framework.h"
#include "resources/ResourceManager.h"
#include "resources/SoundHandle.h"

#include <algorithm>
#include <iostream>

namespace Vellmarch
{
  bool Map::Update(Utils::PlayerActionMap& actions, const unsigned long long& elapsed)
  {
    // A faster pace is more of the same motion per update: steps and slides keep together.
    const unsigned long long paced = elapsed * mWalkingStyle.pace;
    const bool restart = mPlayer->Update(actions, paced);
    // Visibility is refreshed from the position the player reached in this update.
    RefreshVisibleSectors();
    for (const auto& wall : mWalls)
    {
      // Walls get the unpaced time along with the pace, and apply the pace themselves.
      wall->Update(elapsed, mTicksPerSecond, mWalkingStyle.pace);
      if (wall->mMoveState == Shape::MoveState::Finished)
        FinishMove(*wall);
    }
    TestCompletion();
    // A press lives for one update: what the player could not do at once is dropped.
    for (auto& [type, action] : actions)
      action.active = false;
    // The value is the player's restart request, passed through unchanged.
    return restart;
  }

  bool Map::ContinueMoving(Utils::PlayerActionMap& actions, const unsigned long long& elapsed)
  {
    // Once the map is complete, no further steps chain on.
    if (mCompleted)
      return false;
    const unsigned long long paced = elapsed * mWalkingStyle.pace;
    if (!mPlayer->ContinueMoving(actions, paced))
      return false;
    RefreshVisibleSectors();
    // A block pushed by the new step slides from this update on, as the player does; the
    // other blocks have had this update's motion already.
    for (const auto& wall : mWalls)
      if (wall->mMoveState == Shape::MoveState::Start)
        wall->AdvanceSlide(paced, mTicksPerSecond);
    return true;
  }

  void Map::SetWalkingStyle(const WalkingStyle& style)
  {
    mWalkingStyle = style;
    // A pace of 0 is raised to 1 so paced time never collapses to zero, and the player receives
    // the raised copy.
    mWalkingStyle.pace = std::max(style.pace, 1u);
    mPlayer->SetWalkingStyle(mWalkingStyle);
  }

  void Map::MoveWall(std::int32_t x, std::int32_t y, std::int32_t newX, std::int32_t newY, ShapeDirection direction)
  {
    // With no wall at (x, y) nothing is marked.
    Shape* wall = GetWall(x, y);
    if (!wall)
      return;
    wall->mMoveState = Shape::MoveState::Start;
    wall->mMoveDirection = direction;
    // The target is recorded on the walls-layer source tile, and FinishMove moves the tile
    // contents there when the slide ends.
    GetTile(1, x, y)->mDestinationTile = GetTile(1, newX, newY);
  }

  // Each block already standing on a goal gets the goal texture, the on-target mark and the goal
  // colour, without the sound FinishMove plays.
  void Map::SettleBlocksOnGoals()
  {
    const TileParamTable& table = MapHandler::GetTileParams(1);
    for (std::int32_t y = 0; y < mMapHandler->mHeight; ++y)
      for (std::int32_t x = 0; x < mMapHandler->mWidth; ++x)
      {
        // The wall lookup goes through every wall: only the few blocks on goals ask it.
        if (!IsBlock(x, y) || !IsGoal(x, y))
          continue;
        Shape* block = GetWall(x, y);
        if (!block)
          continue;
        Tile* tile = GetTile(1, x, y);
        tile->SetParam<unsigned char>(table, "Texture", Rules::BlockOnGoalTexture, TParamType::Texture, "");
        tile->mOnTarget = true;
        block->mColor = GoalColor;
      }
  }

  bool Map::IsGoal(std::int32_t x, std::int32_t y) const
  {
    const Tile* floor = GetTile(0, x, y);
    // A floor tile with no parameters is never a goal; otherwise a floor decal of 1 marks one.
    return floor && !floor->mParams.empty() &&
           floor->GetParam<unsigned char>(MapHandler::GetTileParams(0), "Decal", TParamType::FloorDecal, "") == 1;
  }

  bool Map::IsBlock(std::int32_t x, std::int32_t y) const
  {
    const Tile* tile = GetTile(1, x, y);
    return tile && !tile->mParams.empty() &&
           Rules::IsBlockTexture(
               tile->GetParam<unsigned char>(MapHandler::GetTileParams(1), "Texture", TParamType::Texture, ""));
  }

  bool Map::IsFree(std::int32_t x, std::int32_t y) const
  {
    // A cell is free only when neither the wall grid nor the player grid blocks it.
    return !GetTileIsBlocking(WallGrid, x, y) && !GetTileIsBlocking(PlayerGrid, x, y);
  }

  Rules::CellContent Map::ContentAt(std::int32_t x, std::int32_t y) const
  {
    if (IsFree(x, y))
      return Rules::CellContent::Free;
    // Any blocked cell that does not hold a block counts as Wall, including one blocked only on
    // the player grid.
    return IsBlock(x, y) ? Rules::CellContent::Block : Rules::CellContent::Wall;
  }

  void Map::FinishMove(Shape& shape)
  {
    const auto startX = static_cast<std::int32_t>(shape.mGridPosition.x);
    const auto startY = static_cast<std::int32_t>(shape.mGridPosition.y);
    Tile* source = GetTile(1, startX, startY);
    if (!source || !source->mDestinationTile)
      return;

    const Tile* destination = source->mDestinationTile;
    const auto& walls = mMapHandler->mTiles[1];
    std::int32_t sourceX = -1, sourceY = -1, destinationX = -1, destinationY = -1;
    // Tile pointers are mapped back to grid coordinates by scanning the whole walls layer.
    for (std::int32_t y = 0; y < mMapHandler->mHeight; ++y)
      for (std::int32_t x = 0; x < mMapHandler->mWidth; ++x)
      {
        const Tile* tile = walls[static_cast<std::size_t>(x + y * mMapHandler->mWidth)].get();
        if (tile == source)
          sourceX = x, sourceY = y;
        if (tile == destination)
          destinationX = x, destinationY = y;
      }
    if (sourceX < 0 || destinationX < 0)
    {
      std::cout << "One or both tiles were not found in the tilemap.\n";
      return;
    }

    Tile& block = *source->mDestinationTile;
    // The swaps move the block's data onto the destination tile and put the destination's old
    // contents on the source tile.
    std::swap(source->mParams, block.mParams);
    std::swap(source->mDestinationTile, block.mDestinationTile);
    std::swap(source->mTypeID, block.mTypeID);
    std::swap(source->mOnTarget, block.mOnTarget);
    // Cleared after the swap so that the landed block no longer points at a target.
    block.mDestinationTile = nullptr;

    const TileParamTable& table = MapHandler::GetTileParams(1);
    if (IsGoal(destinationX, destinationY))
    {
      block.SetParam<unsigned char>(table, "Texture", Rules::BlockOnGoalTexture, TParamType::Texture, "");
      block.mOnTarget = true;
      // The sound plays only when the colour actually changes, so sliding from one goal onto
      // another is silent.
      if (shape.mColor != GoalColor)
      {
        shape.mColor = GoalColor;
        PlaySound("goal.wav");
      }
    }
    else
    {
      block.SetParam<unsigned char>(table, "Texture", Rules::BlockTexture, TParamType::Texture, "");
      block.mOnTarget = false;
      // Leaving a goal drops the goal colour as well as the on-target mark.
      shape.mColor.reset();
    }

    // The wall grid is updated to match, so IsFree sees the block at its new cell.
    SetTileIsBlocking(WallGrid, sourceX, sourceY, false);
    SetTileIsBlocking(WallGrid, destinationX, destinationY, true);
    shape.mGridPosition = {static_cast<float>(destinationX), static_cast<float>(destinationY)};
    shape.mMoveState = Shape::MoveState::Idle;
  }

  void Map::TestCompletion()
  {
    std::size_t onTarget = 0;
    // On-target blocks are counted across the whole walls layer on every update.
    for (const auto& tile : mMapHandler->mTiles[1])
      onTarget += tile->mOnTarget ? 1 : 0;
    // A map with no rows counts as complete at once.
    if (mMapHandler->mHeight <= 0 || Rules::IsComplete(mGoalCount, onTarget))
      mCompleted = true;
  }

  void Map::PlaySound(const char* name) const
  {
    // The sound resource is looked up by name on every call.
    mContext->framework->PlaySound(
      mResourceManager->GetResource<SoundHandle>(ResourceType::Sound, name)->mChunk.get());
  }
}
