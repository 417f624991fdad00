// Taking a step record back and doing it again on the map.
#include "world/play/StepRecord.h"

#include "world/map/Map.h"
#include "world/play/Player.h"

#include <array>

namespace Vellmarch
{
  namespace
  {
    // The camera's horizontal angle for each facing direction (0 +z, 1 +x, 2 -z, 3 -x).
    constexpr std::array<float, 4> FacingAngles{180.0f, 90.0f, 0.0f, 270.0f};

    void PutPlayer(Map& map, const PlayerPose& pose)
    {
      Player& player = *map.GetPlayer();
      const glm::vec3& position = player.GetPosition();
      // The old player-grid bit is cleared before the new one is set, so a pose in the same cell
      // still ends with its bit set.
      map.SetTileIsBlocking(Map::PlayerGrid, static_cast<std::int32_t>(position.x),
                            static_cast<std::int32_t>(position.z), false);
      map.SetTileIsBlocking(Map::PlayerGrid, pose.cell.x, pose.cell.y, true);
      // The player stands at the cell's centre at height 0.5, and the camera is put there too.
      const glm::vec3 centre(static_cast<float>(pose.cell.x) + 0.5f, 0.5f, static_cast<float>(pose.cell.y) + 0.5f);
      player.SetPosition(centre);
      player.GetCamera()->SetPosition(centre);
      player.SetCameraDir(pose.facing);
      // The facing is wrapped into 0 to 3 even when negative: -1 gives (-1 % 4 + 4) % 4 = 3, an
      // angle of 270.
      player.GetCamera()->SetHorizontalAngle(FacingAngles[static_cast<std::size_t>((pose.facing % 4 + 4) % 4)]);
      // The counters come back with the pose, so undo also restores moves and pushes.
      player.mMoves = pose.moves;
      player.mPushes = pose.pushes;
    }

    void PutTile(Map& map, glm::ivec2 cell, const TileContents& contents)
    {
      // All of the tile's contents are replaced, and it is left with no destination tile.
      Tile* tile = map.GetTile(1, cell.x, cell.y);
      tile->mParams = contents.params;
      tile->mTypeID = contents.typeID;
      tile->mOnTarget = contents.onTarget;
      tile->mDestinationTile = nullptr;
    }

    // Moves the block's shape, its tile and its blocking bit from one cell to the other.
    void MoveBlock(Map& map, const BlockMove& move, bool forward)
    {
      // Going back swaps the ends, so the block leaves move.to and returns to move.from.
      const glm::ivec2 from = forward ? move.from : move.to;
      const glm::ivec2 to = forward ? move.to : move.from;
      Shape* shape = map.GetWall(from.x, from.y);
      // Without a shape at from, nothing is moved: tiles and blocking bits stay as they are.
      if (!shape)
        return;
      // Every transform moves by the cell offset: from (2, 3) to (3, 3) moves by +1 in x and 0 in
      // z.
      const glm::ivec2 offset = to - from;
      for (const auto& transform : shape->GetTransforms())
        transform->Move(static_cast<float>(offset.x), 0.0f, static_cast<float>(offset.y));
      shape->mGridPosition = glm::vec2(to);
      shape->mColor = forward ? move.colorAfter : move.colorBefore;

      TileContents block = move.block;
      // Going forward, the block's on-target flag is the one after the push; going back it keeps
      // the one recorded before it.
      if (forward)
        block.onTarget = move.onTargetAfter;
      PutTile(map, to, block);
      // The vacancy goes to the cell being left: to when forward and, going back, the recorded to,
      // where it stood before the push.
      PutTile(map, from, move.vacancy);
      // The texture is set after PutTile, which has just replaced the tile's params.
      map.GetTile(1, to.x, to.y)->SetParam<unsigned char>(MapHandler::GetTileParams(1), "Texture",
                                                          forward ? move.textureAfter : move.textureBefore,
                                                          TParamType::Texture, "");
      map.SetTileIsBlocking(Map::WallGrid, from.x, from.y, false);
      map.SetTileIsBlocking(Map::WallGrid, to.x, to.y, true);
    }
  }

  PlayerPose PoseOf(const Map& map)
  {
    const Player& player = *map.GetPlayer();
    return {{static_cast<int>(player.GetPosition().x), static_cast<int>(player.GetPosition().z)},
            player.GetCameraDir(),
            player.GetMoves(),
            player.GetPushes()};
  }

  void Rewind(Map& map, const StepRecord& record)
  {
    // The block goes back first, then the player takes its pose from before the step.
    if (record.push)
      MoveBlock(map, *record.push, false);
    PutPlayer(map, record.before);
  }

  void Replay(Map& map, const StepRecord& record)
  {
    if (record.push)
      MoveBlock(map, *record.push, true);
    // Replay mirrors Rewind: block forward, then the pose after the step.
    PutPlayer(map, record.after);
  }
}
