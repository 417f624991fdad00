#pragma once
// A plain-text level as written: its header lines and the grid rows in the common notation.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vellmarch::Rules
{
  enum class Facing
  {
    North,
    East,
    South,
    West
  };

  struct LevelLight
  {
    int x = 0;
    int y = 0;
    int line = 0;
    std::optional<std::array<int, 3>> color;
  };

  struct Level
  {
    std::string name;
    std::string author;
    Facing facing = Facing::North;
    std::vector<LevelLight> lights;
    std::vector<std::string> rows;
    int firstRowLine = 0; // file line of grid row 0, for messages
  };

  // Parses the header and checks the grid's characters; throws LevelError.
  Level ParseLevel(std::string_view text);
  // Reads and parses a level file; throws LevelError.
  Level LoadLevelFile(const std::string& path);
}
