#pragma once
// Finds a solution with the fewest pushes: A* over push positions (blocks plus the player's
// region) with a consistent lower bound, deadlock pruning and a table of positions seen.
#include "world/rules/Board.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace Vellmarch::Rules
{
  struct SolveLimits
  {
    uint64_t maxStates = 20'000'000; // positions kept in memory before giving up
    // Give up when the flag is set (by another thread) or the time is past.
    const std::atomic<bool>* cancel = nullptr;
    std::optional<std::chrono::steady_clock::time_point> deadline;
  };

  struct SolveResult
  {
    enum class Outcome
    {
      Solved,
      Unsolvable,
      GaveUp
    };

    Outcome outcome = Outcome::Unsolvable;
    int pushes = 0;       // the minimum
    int moves = 0;        // of the solution found; another push-minimal one may walk less
    std::string solution; // u d l r steps, U D L R pushes
    uint64_t statesExplored = 0;
  };

  SolveResult Solve(const Board& board, const SolveLimits& limits = {});
}
