// Measuring a solution.
#include "Difficulty.h"

#include "world/rules/Position.h"
#include "world/solver/Solver.h"

#include <cctype>
#include <chrono>
#include <stdexcept>
#include <string>

namespace Vellmarch::LevelGen
{
  using namespace Rules;

  // Replays the letters on a Position from the board's start and sorts each step by its outcome,
  // counting pushes into lines, changes and sessions by which block moved and in which direction.
  SolutionShape MeasureSolution(const Board& board, std::string_view solution)
  {
    // Each block keeps a number from its starting cell, carried along as it is pushed.
    std::vector<int> blockNumber(board.GetCellCount(), -1);
    // Indexed by cell, so a block's number can be read from the cell the player pushes into.
    for (size_t i = 0; i < board.GetBlocks().size(); ++i)
      blockNumber[board.GetBlocks()[i]] = static_cast<int>(i);

    Position position(board);
    SolutionShape shape;
    // With lastBlock at -1 the first push is never a change but always opens a line, whatever
    // lastDirection holds, and steppedSincePush starting true makes it open a session.
    int lastBlock = -1;
    Direction lastDirection = Direction::North;
    bool steppedSincePush = true;
    for (char letter : solution)
    {
      if (std::isspace(static_cast<unsigned char>(letter)))
        continue;
      const std::optional<Direction> direction = DirectionOfLetter(letter);
      if (!direction)
        throw std::invalid_argument(std::string("not a move letter: ") + letter);
      // The cell ahead is taken before the step, since the step moves the player.
      const int ahead = board.Neighbour(position.GetPlayer(), *direction);
      const Position::StepTaken step = position.Step(*direction);
      ++shape.moves;
      if (step.outcome == StepOutcome::Moved)
      {
        steppedSincePush = true;
        continue;
      }
      if (step.outcome != StepOutcome::Pushed)
        throw std::invalid_argument("a move the rules refuse in the solution");
      // The pushed block's number moves to the cell beyond it and its old cell is cleared.
      const int block = blockNumber[ahead];
      blockNumber[board.Neighbour(ahead, *direction)] = block;
      blockNumber[ahead] = -1;
      ++shape.pushes;
      // For pushes R, R, then a step, then U of another block: pushes 3, boxLines 2, boxChanges 1,
      // sessions 2, so Score gives 2 + 2 * 1 = 4.
      shape.boxChanges += lastBlock >= 0 && block != lastBlock;
      shape.boxLines += block != lastBlock || *direction != lastDirection;
      shape.sessions += steppedSincePush;
      steppedSincePush = false;
      lastBlock = block;
      lastDirection = *direction;
    }
    return shape;
  }

  std::optional<Difficulty> MeasureLevel(const Board& board, double maxSeconds)
  {
    SolveLimits limits;
    const auto start = std::chrono::steady_clock::now();
    // The seconds are converted to the clock's own duration; duration_cast truncates any fraction
    // below one tick.
    limits.deadline = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(maxSeconds));
    const SolveResult result = Solve(board, limits);
    // Any outcome other than Solved, a timeout included, gives nothing.
    if (result.outcome != SolveResult::Outcome::Solved)
      return std::nullopt;
    Difficulty difficulty;
    difficulty.shape = MeasureSolution(board, result.solution);
    difficulty.positionsSearched = result.statesExplored;
    // The time is read after measuring the solution, so it counts the measuring as well as the
    // search.
    difficulty.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return difficulty;
  }
}
