// Turns a checked level into a map document in the shipped look: the shape, the dressing,
// the wall shapes that show only the faces towards the inside, and the sectors with what
// each can see. The game imports levels with it and the map tool builds the shipped maps
// with it, so both always agree.
#pragma once

#include "world/import/LevelStyle.h"
#include "world/level/LevelText.h"

#include <string>

namespace Vellmarch
{
  namespace LevelConverter
  {
    // The map document as JSON text: header keys one per line, each tile and sector entry on
    // a line of its own. Throws LevelProblem when the level cannot be dressed.
    std::string Convert(const TextLevel& level, const LevelStyle& style);
  }
}
