// What one finished step changed on a map, before and after, so that it can be taken back
// and done again without replaying it: the player's cell, facing and counters, and for a
// push the two walls-layer tiles the block moved between and its colour.
#pragma once

#include "world/map/TParam.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Vellmarch
{
  class Map;

  struct PlayerPose
  {
    glm::ivec2 cell{0, 0};
    signed char facing = 0;
    std::uint32_t moves = 0;
    std::uint32_t pushes = 0;

    bool operator==(const PlayerPose&) const = default;
  };

  // The contents of a walls-layer tile that a finished push trades between two cells.
  struct TileContents
  {
    std::vector<std::shared_ptr<ITParam>> params;
    std::uint8_t typeID = 0;
    bool onTarget = false;
  };

  struct BlockMove
  {
    glm::ivec2 from{0, 0};
    glm::ivec2 to{0, 0};
    TileContents block;   // at from, before the push
    TileContents vacancy; // at to, before the push
    // The block's "Texture" value and its drawing colour before and after the push.
    unsigned char textureBefore = 1;
    unsigned char textureAfter = 1;
    bool onTargetAfter = false;
    std::optional<glm::vec3> colorBefore;
    std::optional<glm::vec3> colorAfter;
  };

  struct StepRecord
  {
    PlayerPose before;
    PlayerPose after;
    std::optional<BlockMove> push;
    // Records of one group (a pointed walk, or one push of a push-to with the walk before
    // it) are undone and redone together; 0 stands alone.
    std::uint32_t group = 0;
  };

  // Reads the player's pose; the map must have a player.
  PlayerPose PoseOf(const Map& map);
  // Puts the map back to the state before the step, or forward to the state after it. The
  // map must be at rest: no step, turn or slide under way.
  void Rewind(Map& map, const StepRecord& record);
  void Replay(Map& map, const StepRecord& record);
}
