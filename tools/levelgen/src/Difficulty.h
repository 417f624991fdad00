#pragma once
// The difficulty measures of a level, read off the solver's fewest-pushes solution, and the
// one score that orders levels by them.
#include "world/rules/Board.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace Vellmarch::LevelGen
{
  struct SolutionShape
  {
    int pushes = 0;
    int moves = 0;      // steps and pushes
    int boxLines = 0;   // runs of pushes of one block in one direction
    int boxChanges = 0; // times the pushed block differs from the one pushed before
    int sessions = 0;   // runs of pushes with no step between them
  };

  struct Difficulty
  {
    SolutionShape shape;
    uint64_t positionsSearched = 0;
    double seconds = 0;

    // Box changes come closest to what players find hard and box lines give a fair order,
    // so both count; a change weighs double, since it means a new plan.
    int Score() const { return shape.boxLines + 2 * shape.boxChanges; }
  };

  // Measures a solution (u d l r steps, U D L R pushes) that the board's rules accept; a
  // letter that the rules refuse throws std::invalid_argument.
  SolutionShape MeasureSolution(const Rules::Board& board, std::string_view solution);

  // Solves the board and measures the solution; nothing when it is unsolvable or the search
  // gave up within maxSeconds.
  std::optional<Difficulty> MeasureLevel(const Rules::Board& board, double maxSeconds);
}
