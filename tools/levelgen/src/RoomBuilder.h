#pragma once
// Builds the walls of a room from 3 x 3 pieces of wall and floor, turned and mirrored at
// random and laid side by side on a grid, then tidied: one connected floor, no dead ends,
// no wide open halls (they make the search explode and the puzzle dull).
#include "Random.h"

#include <optional>
#include <string>
#include <vector>

namespace Vellmarch::LevelGen
{
  struct RoomShape
  {
    int pieceColumns = 4; // pieces across; the room is 3 x pieceColumns cells wide inside
    int pieceRows = 3;
    int minFloor = 20; // a room with fewer or more floor cells is thrown away
    int maxFloor = 60;
    // Chance in percent that a piece is solid wall: large rooms with some solid pieces
    // become halls joined by corridors, where blocks travel far.
    int solidPercent = 0;
  };

  // Rows of '#' and ' ' with a wall all round; nothing when this try gave a poor room.
  std::optional<std::vector<std::string>> BuildRoom(const RoomShape& shape, Random& random);
}
