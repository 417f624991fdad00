#pragma once
// The four ways of the grid, for steps, pushes, facings and turns: their steps, names and
// letters. North is towards row 0 (-y), east towards higher columns (+x).
#include <array>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Vellmarch::Rules
{
  enum class Direction : std::uint8_t
  {
    North,
    East,
    South,
    West
  };

  // Clockwise from north, the order of the names and of the facing "Choices".
  inline constexpr std::array<Direction, 4> kClockwise = {Direction::North, Direction::East, Direction::South,
                                                          Direction::West};
  // The order the solver tries pushes in; its solutions and pars depend on it.
  inline constexpr std::array<Direction, 4> kDirections = {Direction::North, Direction::South, Direction::West,
                                                           Direction::East};

  struct Step
  {
    int dx = 0;
    int dy = 0;
  };

  constexpr int IndexOf(Direction direction)
  {
    return static_cast<int>(direction);
  }

  constexpr Step StepOf(Direction direction)
  {
    constexpr std::array<Step, 4> steps = {Step{0, -1}, Step{1, 0}, Step{0, 1}, Step{-1, 0}};
    return steps[static_cast<std::size_t>(IndexOf(direction))];
  }

  constexpr Direction TurnRight(Direction direction)
  {
    return static_cast<Direction>((IndexOf(direction) + 1) % 4);
  }

  constexpr Direction TurnLeft(Direction direction)
  {
    return static_cast<Direction>((IndexOf(direction) + 3) % 4);
  }

  constexpr Direction Opposite(Direction direction)
  {
    return static_cast<Direction>((IndexOf(direction) + 2) % 4);
  }

  // The way a step of one cell goes; the step must be one of the four.
  constexpr Direction DirectionOfStep(int dx, int dy)
  {
    if (dy < 0)
      return Direction::North;
    if (dy > 0)
      return Direction::South;
    return dx < 0 ? Direction::West : Direction::East;
  }

  // "North", "East", "South", "West".
  constexpr std::string_view NameOf(Direction direction)
  {
    constexpr std::array<std::string_view, 4> names = {"North", "East", "South", "West"};
    return names[static_cast<std::size_t>(IndexOf(direction))];
  }

  constexpr std::optional<Direction> DirectionNamed(std::string_view name)
  {
    for (Direction direction : kClockwise)
      if (NameOf(direction) == name)
        return direction;
    return std::nullopt;
  }

  // Lowercase letter of a step in a solution string; the uppercase letter stands for a push.
  constexpr char StepLetter(Direction direction)
  {
    constexpr std::array<char, 4> letters = {'u', 'r', 'd', 'l'};
    return letters[static_cast<std::size_t>(IndexOf(direction))];
  }

  constexpr char PushLetter(Direction direction)
  {
    return static_cast<char>(StepLetter(direction) - 'a' + 'A');
  }

  inline std::optional<Direction> DirectionOfLetter(char letter)
  {
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    for (Direction direction : kClockwise)
      if (StepLetter(direction) == lower)
        return direction;
    return std::nullopt;
  }

  // The player's camera numbers its facings 0 south (+z, the rows' +y), 1 east, 2 north,
  // 3 west; any whole number counts modulo 4.
  constexpr Direction DirectionOfCamera(int cameraDirection)
  {
    constexpr std::array<Direction, 4> directions = {Direction::South, Direction::East, Direction::North,
                                                     Direction::West};
    return directions[static_cast<std::size_t>((cameraDirection % 4 + 4) % 4)];
  }

  constexpr int CameraOf(Direction direction)
  {
    constexpr std::array<int, 4> cameras = {2, 1, 0, 3};
    return cameras[static_cast<std::size_t>(IndexOf(direction))];
  }
}
