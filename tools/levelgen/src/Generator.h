#pragma once
// Makes a level from a seed: a room of pieces, goals in it, and the start farthest from the
// goals that the backward search (or the walks of pulls) finds. The same seed and settings give the same level.
#include "PullSearch.h"
#include "PullWalk.h"
#include "RoomBuilder.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Vellmarch::LevelGen
{
  struct GeneratorSettings
  {
    RoomShape room;
    int blocks = 4;
    int tries = 4;                   // rooms tried; the farthest start among them wins
    uint64_t maxPositions = 1000000; // per room's backward search
    // Walks of pulls instead of the breadth-first search when walk.steps is above 0: for
    // rooms and block counts too large to search through.
    PullWalkSettings walk{0, 4};
    std::string name = "Unnamed";
    int lights = 3;
  };

  struct GeneratedLevel
  {
    std::string text; // the level file: header lines and grid
    PullStart start;
    uint64_t positions = 0; // met by the backward search of the winning room
  };

  // Nothing when no try gave a room whose blocks can leave their goals.
  std::optional<GeneratedLevel> Generate(uint64_t seed, const GeneratorSettings& settings);
}
