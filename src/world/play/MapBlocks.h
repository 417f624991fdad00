// The blocks of a map as the dead-block check reads them: where each stands and whether a
// push has put it on its goal, and which one is sliding under a push right now.
#pragma once

#include <glm/glm.hpp>

#include <vector>

namespace Vellmarch
{
  class Map;
  class Shape;

  struct PlacedBlock
  {
    glm::ivec2 cell{0, 0};
    // Pushed onto a goal: a block that starts on a goal counts only once a push puts it there.
    bool onTarget = false;

    bool operator==(const PlacedBlock&) const = default;
  };

  class MapBlocks
  {
  public:
    // Finds the map's blocks once; they stay the same shapes however they move.
    explicit MapBlocks(const Map& map);

    // Each block in the same order every time; the map should be at rest.
    std::vector<PlacedBlock> Read(const Map& map) const;
    // The block sliding under a push, or null.
    const Shape* Sliding() const;
    const std::vector<const Shape*>& GetShapes() const { return mBlocks; }

  private:
    std::vector<const Shape*> mBlocks;
  };
}
