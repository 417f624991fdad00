// One light of a live map, made from a light source of the map document; the map hands the
// lights of the visible sectors to the shader.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>

namespace Vellmarch
{
  struct PointLight
  {
    // Cell centre x, the light's height, cell centre z.
    glm::vec3 position{0.0f};
    // 0 to 1 per component.
    glm::vec3 color{1.0f};
    // Lets the game switch the light.
    std::optional<std::uint32_t> id;
    // The sector holding the light's cell; 0 for none.
    std::uint32_t sectorID = 0;
    // What is drawn now; 0 while the light is switched off.
    float brightness = 0.0f;
    // What the map gave the light.
    float baseBrightness = 0.0f;
  };
}
