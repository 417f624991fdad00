#pragma once
// How far the player walks round one block, from one side of it to another, while the other
// blocks stand still: the walk between two pushes of the push planner. Which sides are
// joined at all is known from the biconnected parts of the open cells (two sides are joined
// round a cell exactly when their edges to it lie on one cycle); the length is found in the
// block's 3 x 3 surroundings when the shortest way lies there, else by an A* search.
#include "world/rules/Board.h"
#include "world/rules/Position.h"

#include <cstdint>
#include <vector>

namespace Vellmarch::Rules
{
  class WalkRound
  {
  public:
    explicit WalkRound(const Board& board);

    // Takes the open cells (floor without a block, blockCell counting as open) and the
    // parts of those reachable from blockCell.
    void Start(const Position& position, int blockCell);

    // Floor without any block but the one being moved.
    bool IsOpen(int cell) const { return mOpen[cell] != 0; }
    // Steps from the cell on one side of a block at cell to the cell on another side, the
    // block standing there; -1 when there is no way round. Both side cells must be open.
    int Steps(int cell, Direction from, Direction to);

  private:
    void LabelEdges(int root);
    int EdgeLabel(int cell, Direction direction) const { return mEdgeLabel[cell * 4 + IndexOf(direction)]; }
    int SearchRound(int cell, int from, int to);
    int Distance(int from, int to) const;

    const Board* mBoard;
    std::vector<std::uint8_t> mOpen;
    // The biconnected part of each edge between open cells, -1 for no edge.
    std::vector<int> mEdgeLabel;
    // The A* search's scratch, marked by generation.
    std::vector<std::uint32_t> mSeen;
    std::uint32_t mGeneration = 0;
    std::vector<int> mCost;
    std::vector<std::uint64_t> mHeap;
  };
}
