// A light source found on a map tile while loading; the map makes its point lights from these.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace Vellmarch
{
  struct Light
  {
    // Centre of the tile's cell.
    float x = 0.0f;
    float y = 0.0f;
    float height = 0.0f;
    float brightness = 0.0f;
    // Lets the game switch the light.
    std::optional<std::uint32_t> id;
    // Red, green, blue.
    std::array<std::uint8_t, 3> color{255, 255, 255};
  };
}
