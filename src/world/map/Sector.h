// A rectangle of map cells used for visibility, with the sectors that can be seen from it.
#pragma once

#include <cstdint>
#include <vector>

namespace Vellmarch
{
  struct Sector
  {
    std::vector<std::uint32_t> nextIDs;
    // 0 means no sector, so real sectors count from 1.
    std::uint32_t id = 0;
    // Covers startX <= x < endX and startY <= y < endY.
    std::int32_t startX = 0;
    std::int32_t startY = 0;
    std::int32_t endX = 0;
    std::int32_t endY = 0;
  };
}
