#pragma once
// The four grid directions of a step or push and their letters in a solution string.
#include <array>
#include <cctype>
#include <optional>

namespace Vellmarch::Rules
{
  enum class Direction
  {
    Up,
    Down,
    Left,
    Right
  };

  inline constexpr std::array<Direction, 4> kDirections = {Direction::Up, Direction::Down, Direction::Left,
                                                           Direction::Right};

  inline Direction Opposite(Direction direction)
  {
    constexpr std::array<Direction, 4> opposites = {Direction::Down, Direction::Up, Direction::Right, Direction::Left};
    return opposites[static_cast<int>(direction)];
  }

  // Lowercase letter of a step; the uppercase letter stands for a push.
  inline char StepLetter(Direction direction)
  {
    constexpr std::array<char, 4> letters = {'u', 'd', 'l', 'r'};
    return letters[static_cast<int>(direction)];
  }

  inline char PushLetter(Direction direction)
  {
    return static_cast<char>(StepLetter(direction) - 'a' + 'A');
  }

  inline std::optional<Direction> DirectionOfLetter(char letter)
  {
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    for (Direction direction : kDirections)
      if (StepLetter(direction) == lower)
        return direction;
    return std::nullopt;
  }
}
