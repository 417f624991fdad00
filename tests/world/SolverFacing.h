// The game's facing for the level solver's directions, shared by the tests that play the
// solver's moves.
#pragma once

#include "Direction.h"

namespace Vellmarch::Test
{
  // The player's facing (0 +z, 1 +x, 2 -z, 3 -x) for a solution letter; up is north.
  inline int FacingOf(Tools::Direction direction)
  {
    switch (direction)
    {
    case Tools::Direction::Up:
      return 2;
    case Tools::Direction::Down:
      return 0;
    case Tools::Direction::Left:
      return 3;
    default:
      return 1;
    }
  }
}
