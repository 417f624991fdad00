// Which cell of the map lies under a point of the first-person view: the ray through the
// point is stepped through the grid one cell at a time and stops at the first wall or block
// it meets, or where it comes down on the floor. Cell (x, y) is the square from (x, 0, y) to
// (x + 1, 0, y + 1); walls and blocks fill their cells from the floor to the ceiling at 1,
// as the map builds them.
#pragma once

#include "world/rules/PushRule.h"

#include <glm/glm.hpp>

#include <functional>
#include <optional>

namespace Vellmarch
{
  class Map;

  class ViewPicker
  {
  public:
    // What stands on a cell; a cell outside the map must read as a wall.
    using ContentAt = std::function<Rules::CellContent(glm::ivec2)>;

    ViewPicker(glm::ivec2 mapSize, ContentAt contentAt);
    // The map's walls and blocks; the player's own cell is floor.
    static ViewPicker OfMap(const Map& map);

    // A window position (y downwards) in normalized device coordinates (y upwards).
    static glm::vec2 DeviceCoordinates(glm::vec2 pixel, glm::vec2 windowSize);

    // The floor cell or the block under the point of the view drawn with viewProjection;
    // none for a wall, the ceiling or the sky.
    std::optional<glm::ivec2> CellAt(const glm::mat4& viewProjection, glm::vec2 deviceCoordinates) const;
    // The same for a ray from a point over the map, between the floor and the ceiling.
    std::optional<glm::ivec2> CellAlong(glm::vec3 origin, glm::vec3 direction) const;

  private:
    glm::ivec2 mMapSize;
    ContentAt mContentAt;
  };
}
