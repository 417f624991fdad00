// The way a block slides on the map (the shape's own numbering) and the rules' directions:
// the one conversion each way.
#pragma once

#include "render/Shape.h"
#include "world/rules/Direction.h"

#include <optional>

namespace Vellmarch
{
  inline ShapeDirection ShapeDirectionOf(Rules::Direction direction)
  {
    switch (direction)
    {
    case Rules::Direction::North:
      return ShapeDirection::North;
    case Rules::Direction::East:
      return ShapeDirection::East;
    case Rules::Direction::South:
      return ShapeDirection::South;
    case Rules::Direction::West:
      return ShapeDirection::West;
    }
    return ShapeDirection::None;
  }

  // Empty for a shape that is not sliding.
  inline std::optional<Rules::Direction> DirectionOfShape(ShapeDirection direction)
  {
    switch (direction)
    {
    case ShapeDirection::North:
      return Rules::Direction::North;
    case ShapeDirection::East:
      return Rules::Direction::East;
    case ShapeDirection::South:
      return Rules::Direction::South;
    case ShapeDirection::West:
      return Rules::Direction::West;
    case ShapeDirection::None:
      break;
    }
    return std::nullopt;
  }
}
