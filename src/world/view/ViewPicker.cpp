// Stepping the pointer's ray through the map's cells.
#include "world/view/ViewPicker.h"

#include "world/map/Map.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace Vellmarch
{
  namespace
  {
    constexpr float FloorHeight = 0.0f;
    constexpr float CeilingHeight = 1.0f;
    constexpr float Never = std::numeric_limits<float>::infinity();

    // How the ray runs along one axis of the grid: the step between cells, the ray parameter
    // of the next cell edge and the parameter one cell takes.
    struct Axis
    {
      int step = 0;
      float next = Never;
      float delta = Never;
    };

    Axis AxisOf(float origin, float direction, int cell)
    {
      Axis axis;
      if (direction > 0.0f)
      {
        axis.step = 1;
        axis.delta = 1.0f / direction;
        axis.next = (static_cast<float>(cell + 1) - origin) / direction;
      }
      else if (direction < 0.0f)
      {
        axis.step = -1;
        axis.delta = -1.0f / direction;
        axis.next = (static_cast<float>(cell) - origin) / direction;
      }
      return axis;
    }
  }

  ViewPicker::ViewPicker(glm::ivec2 mapSize, ContentAt contentAt) : mMapSize(mapSize), mContentAt(std::move(contentAt))
  {
  }

  ViewPicker ViewPicker::OfMap(const Map& map)
  {
    const MapHandler& handler = map.GetMapHandler();
    return ViewPicker({handler.mWidth, handler.mHeight}, [&map](glm::ivec2 cell) {
      // The wall grid alone: the player's own grid marks its cell, which shows its floor.
      if (!map.GetTileIsBlocking(Map::WallGrid, cell.x, cell.y))
        return Rules::CellContent::Free;
      return map.IsBlock(cell.x, cell.y) ? Rules::CellContent::Block : Rules::CellContent::Wall;
    });
  }

  glm::vec2 ViewPicker::DeviceCoordinates(glm::vec2 pixel, glm::vec2 windowSize)
  {
    return {2.0f * pixel.x / windowSize.x - 1.0f, 1.0f - 2.0f * pixel.y / windowSize.y};
  }

  std::optional<glm::ivec2> ViewPicker::CellAt(const glm::mat4& viewProjection, glm::vec2 deviceCoordinates) const
  {
    // The points under the pointer on the near and the far plane.
    const glm::mat4 inverse = glm::inverse(viewProjection);
    const glm::vec4 nearPoint = inverse * glm::vec4(deviceCoordinates, -1.0f, 1.0f);
    const glm::vec4 farPoint = inverse * glm::vec4(deviceCoordinates, 1.0f, 1.0f);
    const glm::vec3 origin = glm::vec3(nearPoint) / nearPoint.w;
    return CellAlong(origin, glm::vec3(farPoint) / farPoint.w - origin);
  }

  std::optional<glm::ivec2> ViewPicker::CellAlong(glm::vec3 origin, glm::vec3 direction) const
  {
    // Only an eye over the map, between its floor and its ceiling, sees a cell (and an eye
    // made of a broken matrix's NaNs sees none).
    const bool overMap = origin.x >= 0.0f && origin.z >= 0.0f && origin.x < static_cast<float>(mMapSize.x) &&
                         origin.z < static_cast<float>(mMapSize.y);
    if (!overMap || !(origin.y > FloorHeight && origin.y < CeilingHeight))
      return std::nullopt;
    const float floorAt = direction.y < 0.0f ? (FloorHeight - origin.y) / direction.y : Never;
    const float ceilingAt = direction.y > 0.0f ? (CeilingHeight - origin.y) / direction.y : Never;
    glm::ivec2 cell(static_cast<int>(std::floor(origin.x)), static_cast<int>(std::floor(origin.z)));
    Axis x = AxisOf(origin.x, direction.x, cell.x);
    Axis z = AxisOf(origin.z, direction.z, cell.y);
    // A ray leaves the map through a wall; the bound only guards against a map without one.
    const int longest = mMapSize.x + mMapSize.y + 2;
    for (int visited = 0; visited <= longest; ++visited)
    {
      switch (mContentAt(cell))
      {
      case Rules::CellContent::Block:
        return cell;
      case Rules::CellContent::Wall:
        return std::nullopt;
      case Rules::CellContent::Free:
        break;
      }
      // Does the ray come down on this cell's floor, or meet the ceiling, before it leaves?
      if (std::min(floorAt, ceilingAt) <= std::min(x.next, z.next))
        return floorAt < ceilingAt ? std::optional(cell) : std::nullopt;
      // Through a corner exactly, the ray touches the cell beside it along x first.
      if (x.next <= z.next)
      {
        cell.x += x.step;
        x.next += x.delta;
      }
      else
      {
        cell.y += z.step;
        z.next += z.delta;
      }
    }
    return std::nullopt;
  }
}
