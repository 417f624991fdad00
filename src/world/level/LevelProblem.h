#pragma once
// Why a level cannot be read or played: the reason alone, and the file line it points at.
#include <string>

namespace Vellmarch
{
  struct LevelProblem
  {
    std::string reason;
    // 1-based in the file; 0 when the problem concerns the level or the file as a whole.
    int line = 0;
  };
}
