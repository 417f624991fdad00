#pragma once
// Cheapest way to give every row (goal) its own column (block): the assignment problem,
// solved with the Hungarian method in O(rows² · columns).
#include <cstdint>
#include <vector>

namespace Vellmarch::Rules
{
  class Assignment
  {
  public:
    // A cost at or above this forbids the pair.
    static constexpr int64_t kForbidden = 1'000'000;

    // costs holds rows × columns values row by row; rows <= columns. Returns the least total
    // cost, or a value >= kForbidden when no assignment avoids the forbidden pairs.
    int64_t Solve(const std::vector<int64_t>& costs, int rows, int columns);

  private:
    std::vector<int64_t> mRowPotential;
    std::vector<int64_t> mColumnPotential;
    std::vector<int64_t> mMinimum;
    std::vector<int> mRowOfColumn;
    std::vector<int> mPrevious;
    std::vector<uint8_t> mUsed;
  };
}
