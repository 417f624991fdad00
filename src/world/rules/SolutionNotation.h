#pragma once
// Solutions in the genre's move notation: l u r d a step, L U R D a push. Reading takes runs
// ("3r2U"), groups ("2(rU)"), spaces and line breaks, and lets the board decide between a
// step and a push, so a solution written all in capitals reads too; every move is checked on
// the board and the first that fails is named. Writing gives plain letters.
#include "world/rules/Board.h"
#include "world/rules/Direction.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Vellmarch::Rules
{
  struct SolutionMove
  {
    Direction direction = Direction::North;
    bool push = false;

    bool operator==(const SolutionMove&) const = default;
  };

  enum class SolutionFault : std::uint8_t
  {
    None,
    InvalidLetter, // not a move letter, a run count or a group
    TooLong,       // more moves than MaxSolutionMoves once runs are written out
    Wall,          // the move walks into a wall
    BlockStuck,    // the block ahead has a wall or another block behind it
    NoBlockToPush, // a push letter with no block ahead (only when the case must match)
    StepIntoBlock, // a step letter with a block ahead (only when the case must match)
    AfterSolved,   // a move after the level was solved, where the game has ended
    NotSolved      // every move was made and the level is not solved
  };

  enum class LetterCase : std::uint8_t
  {
    BoardDecides, // a letter pushes when a block is ahead, whatever its case
    MustMatch     // capitals push and small letters step, or the move fails
  };

  inline constexpr std::size_t MaxSolutionMoves = 4'000'000;

  struct SolutionCheck
  {
    bool Solved() const { return fault == SolutionFault::None; }

    // The moves made before any fault, in plain letters.
    std::string letters;
    int moves = 0;
    int pushes = 0;
    // Whether the level was solved where the moves stopped.
    bool completed = false;
    SolutionFault fault = SolutionFault::None;
    // The failing move's number from 1 (0 for NotSolved) and the letter read there.
    int faultMove = 0;
    char faultLetter = '\0';
  };

  // Plays the solution text on the board from its start.
  SolutionCheck CheckSolution(const Board& board, std::string_view text,
                              LetterCase letterCase = LetterCase::BoardDecides);

  // Small letters for steps, capitals for pushes, nothing between.
  std::string WriteSolution(std::span<const SolutionMove> moves);

  // Whether the text holds nothing but move letters, run counts, groups and blanks, with at
  // least one letter: a solution on its own.
  bool IsSolutionText(std::string_view text);

  // The moves and pushes of plain letters (as WriteSolution gives); false for any other character.
  bool CountPlainLetters(std::string_view letters, std::uint32_t& moves, std::uint32_t& pushes);
}
