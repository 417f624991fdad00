#pragma once
// Plays a solution string (u d l r steps, U D L R pushes) on a level by the game's rules, the
// letters' case taken at its word: the check of the solver's own solutions.
#include "world/rules/Board.h"

#include <string>
#include <string_view>

namespace Vellmarch::Rules
{
  struct ReplayResult
  {
    bool completed = false;
    int moves = 0;
    int pushes = 0;
    std::string error; // empty when every letter was a legal step or push
  };

  // Read as CheckSolution reads (whitespace ignored, runs written out) with the case that must
  // match. A letter after the level is complete is an error, since the game ends there.
  ReplayResult Replay(const Board& board, std::string_view solution);
}
