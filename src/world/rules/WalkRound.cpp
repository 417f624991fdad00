// The walk round a block between two of its sides.
#include "world/rules/WalkRound.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace Vellmarch::Rules
{
  WalkRound::WalkRound(const Board& board)
      : mBoard(&board), mOpen(static_cast<std::size_t>(board.GetCellCount()), 0),
        mEdgeLabel(static_cast<std::size_t>(board.GetCellCount()) * 4, -1),
        mSeen(static_cast<std::size_t>(board.GetCellCount()), 0), mCost(static_cast<std::size_t>(board.GetCellCount()), 0)
  {
  }

  void WalkRound::Start(const Position& position, int blockCell)
  {
    for (int cell = 0; cell < mBoard->GetCellCount(); ++cell)
      mOpen[cell] = position.IsFree(cell) || (cell == blockCell && mBoard->IsFloor(cell)) ? 1 : 0;
    LabelEdges(blockCell);
  }

  // Tarjan's search for biconnected parts, with its own stack instead of recursion, which a
  // 256 x 256 room would overflow.
  void WalkRound::LabelEdges(int root)
  {
    std::fill(mEdgeLabel.begin(), mEdgeLabel.end(), -1);
    if (!mOpen[root])
      return;
    std::vector<int> discovered(static_cast<std::size_t>(mBoard->GetCellCount()), 0);
    std::vector<int> low(discovered.size(), 0);
    struct Frame
    {
      int cell;
      int parent;
      Direction arrival; // of the edge from the parent
      int nextDirection;
    };
    std::vector<Frame> frames;
    std::vector<int> edges; // cell * 4 + direction, in the order they were met
    int time = 0;
    int label = 0;
    discovered[root] = low[root] = ++time;
    frames.push_back({root, -1, Direction::North, 0});
    while (!frames.empty())
    {
      Frame& frame = frames.back();
      const int cell = frame.cell;
      if (frame.nextDirection < 4)
      {
        const Direction direction = kClockwise[static_cast<std::size_t>(frame.nextDirection++)];
        const int next = mBoard->Neighbour(cell, direction);
        if (!mOpen[next] || next == frame.parent)
          continue;
        if (discovered[next] == 0)
        {
          edges.push_back(cell * 4 + IndexOf(direction));
          discovered[next] = low[next] = ++time;
          frames.push_back({next, cell, direction, 0}); // frame is not used after this
        }
        else if (discovered[next] < discovered[cell])
        {
          edges.push_back(cell * 4 + IndexOf(direction));
          low[cell] = std::min(low[cell], discovered[next]);
        }
        continue;
      }
      const int parent = frame.parent;
      const Direction arrival = frame.arrival;
      frames.pop_back();
      if (parent < 0)
        continue;
      low[parent] = std::min(low[parent], low[cell]);
      if (low[cell] < discovered[parent])
        continue;
      // The parent separates this subtree: its edges since the tree edge form one part.
      const int treeEdge = parent * 4 + IndexOf(arrival);
      for (;;)
      {
        const int edge = edges.back();
        edges.pop_back();
        const int from = edge / 4;
        const Direction direction = static_cast<Direction>(edge % 4);
        mEdgeLabel[static_cast<std::size_t>(edge)] = label;
        mEdgeLabel[static_cast<std::size_t>(mBoard->Neighbour(from, direction) * 4 + IndexOf(Opposite(direction)))] =
            label;
        if (edge == treeEdge)
          break;
      }
      ++label;
    }
  }

  int WalkRound::Steps(int cell, Direction from, Direction to)
  {
    if (from == to)
      return 0;
    const int label = EdgeLabel(cell, from);
    if (label < 0 || label != EdgeLabel(cell, to))
      return -1;
    // The shortest ways there can be: by the corner between two sides next to each other,
    // or along either side of the block between opposite sides.
    if (to != Opposite(from))
    {
      if (IsOpen(mBoard->Neighbour(mBoard->Neighbour(cell, from), to)))
        return 2;
    }
    else
      for (Direction across : {TurnRight(from), TurnLeft(from)})
      {
        const int beside = mBoard->Neighbour(cell, across);
        if (IsOpen(beside) && IsOpen(mBoard->Neighbour(beside, from)) && IsOpen(mBoard->Neighbour(beside, to)))
          return 4;
      }
    return SearchRound(cell, mBoard->Neighbour(cell, from), mBoard->Neighbour(cell, to));
  }

  int WalkRound::Distance(int from, int to) const
  {
    return std::abs(mBoard->ColumnOf(from) - mBoard->ColumnOf(to)) + std::abs(mBoard->RowOf(from) - mBoard->RowOf(to));
  }

  // A* from one side cell to the other with the block's cell closed; the two are known to
  // be joined, so it always ends at the goal.
  int WalkRound::SearchRound(int cell, int from, int to)
  {
    if (++mGeneration == 0)
    {
      std::fill(mSeen.begin(), mSeen.end(), 0);
      mGeneration = 1;
    }
    // Entries are the estimate in the high half and the cell in the low half, least first.
    auto entry = [](int estimate, int at) {
      return (static_cast<std::uint64_t>(estimate) << 32) | static_cast<std::uint32_t>(at);
    };
    mHeap.clear();
    mSeen[cell] = mGeneration; // closed: the block stands there
    mCost[cell] = -1;
    mSeen[from] = mGeneration;
    mCost[from] = 0;
    mHeap.push_back(entry(Distance(from, to), from));
    while (!mHeap.empty())
    {
      std::pop_heap(mHeap.begin(), mHeap.end(), std::greater<>());
      const std::uint64_t top = mHeap.back();
      mHeap.pop_back();
      const int at = static_cast<int>(top & 0xFFFF'FFFFu);
      const int cost = mCost[at];
      if (at == to)
        return cost;
      if (static_cast<int>(top >> 32) != cost + Distance(at, to))
        continue; // a stale entry: the cell was reached more cheaply since
      for (Direction direction : kClockwise)
      {
        const int next = mBoard->Neighbour(at, direction);
        if (!mOpen[next] || (mSeen[next] == mGeneration && (mCost[next] < 0 || mCost[next] <= cost + 1)))
          continue;
        mSeen[next] = mGeneration;
        mCost[next] = cost + 1;
        mHeap.push_back(entry(cost + 1 + Distance(next, to), next));
        std::push_heap(mHeap.begin(), mHeap.end(), std::greater<>());
      }
    }
    return -1;
  }
}
