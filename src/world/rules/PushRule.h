// The one rule of walking and pushing, for the game and the solver alike: a step into a free
// cell moves the player, a step into a block pushes it on when the cell behind it is free,
// and anything else stops the step. Also what makes a walls-layer tile a block, and when a
// map is complete.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Vellmarch::Rules
{
  // What a cell holds, as far as walking and pushing care. A cell outside the map is a wall.
  enum class CellContent : std::uint8_t
  {
    Free,
    Wall,
    Block
  };

  enum class StepOutcome : std::uint8_t
  {
    Moved,    // the cell ahead was free
    Pushed,   // the block ahead moves on one cell and the player follows
    Blocked,  // a wall ahead: nothing happens
    BlockStuck // a block ahead with a wall or another block behind it: nothing moves
  };

  // ahead is the cell the player steps into; behindFree tells whether the next cell in the
  // same direction is free (only asked about when a block is ahead).
  constexpr StepOutcome StepInto(CellContent ahead, bool behindFree)
  {
    if (ahead == CellContent::Free)
      return StepOutcome::Moved;
    if (ahead == CellContent::Wall)
      return StepOutcome::Blocked;
    return behindFree ? StepOutcome::Pushed : StepOutcome::BlockStuck;
  }

  // A walls-layer tile is a block when its "Texture" is one of these two; the map draws a
  // block with the second while it stands on a goal.
  inline constexpr unsigned char BlockTexture = 1;
  inline constexpr unsigned char BlockOnGoalTexture = 2;

  constexpr bool IsBlockTexture(unsigned texture)
  {
    return texture == BlockTexture || texture == BlockOnGoalTexture;
  }

  // A map is complete when as many goals hold a placed block (one pushed onto it, or one
  // that counts as placed from the start) as there are goals; a map without goals is complete.
  constexpr bool IsComplete(std::size_t goals, std::size_t goalsCovered)
  {
    return goalsCovered == goals;
  }
}
