// The player's words for a checked solution, in the current language: "Solution checked" with
// its moves and pushes, or the move where it fails and why, or that it leaves the level unsolved.
#pragma once

#include "world/rules/SolutionNotation.h"

#include <string>

namespace Vellmarch
{
  class LocalizationManager;

  std::string SolutionCheckText(const LocalizationManager& texts, const Rules::SolutionCheck& check);
}
