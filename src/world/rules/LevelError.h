#pragma once
// The rules' name for the level reader's problem: a level the rules cannot take.
#include "world/level/LevelProblem.h"

namespace Vellmarch::Rules
{
  using LevelError = LevelProblem;
}
