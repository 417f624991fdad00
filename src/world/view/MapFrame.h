// What the map draws in one frame, as Map::Render chose it by the game's rules: the shapes
// of the visible sectors per surface group, in drawing order, and the lights they are lit by.
#pragma once

#include "render/Shape.h"
#include "world/map/PointLight.h"

#include <glad/gl.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace Vellmarch
{
  struct MapFrame
  {
    struct Surfaces
    {
      // The base texture array of the group.
      GLuint textureArray = 0;
      std::vector<const Shape*> shapes;
      // Walls are tinted by their own colour; floors and ceilings are drawn with the
      // multiplier the program holds.
      bool ownColors = false;
    };

    // The shader's light array holds this many entries.
    static constexpr std::size_t MaxShaderLights = 128;

    glm::mat4 camera{1.0f};
    Surfaces floors;
    Surfaces walls;
    Surfaces ceilings;
    // Every light of the visible sectors, in the map's order; the shader gets the count of
    // all of them and the first MaxShaderLights entries.
    std::vector<const PointLight*> lights;
  };

  // Draw calls and uniform values handed to OpenGL while drawing, for measuring.
  struct MapRenderCounters
  {
    std::uint64_t drawCalls = 0;
    std::uint64_t uniformUpdates = 0;
    // Light atlas texels filled, each once per light it sums.
    std::uint64_t litTexels = 0;
  };
}
