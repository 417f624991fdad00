// Tells which blocks can no longer be placed on a goal, with the level solver's own tests:
// the dead cells of the map, worked out once from its walls and goals, and the frozen blocks
// that hold each other against walls, judged by the solver's estimate of the pushes still
// needed. It warns only where the solver knows the position is lost.
#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace Vellmarch
{
  class Map;
  class Shape;

  class DeadBlockCheck
  {
  public:
    // Reads the map at rest; a map the solver cannot read is never judged.
    explicit DeadBlockCheck(const Map& map);
    ~DeadBlockCheck();

    DeadBlockCheck(const DeadBlockCheck&) = delete;
    DeadBlockCheck& operator=(const DeadBlockCheck&) = delete;

    // The blocks that can never be placed, in reading order; none while the position can
    // still be solved as far as the solver's tests see. pushed is the block moved last,
    // named when the position is lost without a block to blame alone.
    std::vector<glm::ivec2> DeadBlocks(const Map& map, glm::ivec2 pushed) const;

  private:
    struct SolverParts;
    std::unique_ptr<SolverParts> mParts;
    // The map's blocks, whose cells are read at each check.
    std::vector<const Shape*> mBlocks;
  };
}
