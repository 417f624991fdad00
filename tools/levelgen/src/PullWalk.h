#pragma once
// The generator's search for rooms too large to search through: random walks of pulls from
// the goals, leaning towards pulls that take a block farther from the goals, which keep the
// position the solver's lower bound rates farthest. Its pushes are a lower bound, not exact:
// the solver proves the par of what it finds.
#include "PullSearch.h"
#include "Random.h"

#include "world/rules/Board.h"

#include <cstdint>
#include <optional>

namespace Vellmarch::LevelGen
{
  struct PullWalkSettings
  {
    int steps = 20000; // pulls per walk
    int walks = 4;     // walks from the goals; the farthest position of them all wins
  };

  // The board's goals each hold a block at the start of a walk. Nothing when no block can
  // leave its goal. The start's pushes is the lower bound; its box lines and changes are 0.
  std::optional<PullStart> WalkFarthestStart(const Rules::Board& board, const PullWalkSettings& settings,
                                             Random& random);
}
