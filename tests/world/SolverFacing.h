// The game's facing for the level solver's directions, shared by the tests that play the
// solver's moves.
#pragma once

#include "world/rules/Direction.h"

namespace Vellmarch::Test
{
  // The player's facing (0 +z, 1 +x, 2 -z, 3 -x) for a solution letter; up is north.
  inline int FacingOf(Rules::Direction direction)
  {
    switch (direction)
    {
    case Rules::Direction::Up:
      return 2;
    case Rules::Direction::Down:
      return 0;
    case Rules::Direction::Left:
      return 3;
    default:
      return 1;
    }
  }
}
